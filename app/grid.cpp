// The team grid and the profession pictures.
#include "app/grid.h"

#include <algorithm>

#include "app/unit1.h"

bool SkillInUse(std::int32_t Id) {
  return Id >= 0 && Id < SkillTableSize && SkillData[Id].Id == Id;
}

std::int32_t SkillIconIndex(std::int32_t Id) {
  return SkillData[SkillInUse(Id) ? Id : 0].IconIndex;
}

void TMainForm::DrawSkillIcon(std::int32_t Id, TCanvas& Canvas, int X, int Y) {
  const TRect Dest = Rect(X, Y, X + IconSize, Y + IconSize);
  const std::int32_t k = SkillIconIndex(Id);
  if (IconLib && IconCellInside(k, IconLib->Width(), IconLib->Height())) {
    Canvas.CopyRect(Dest, IconLib->Canvas(),
                    Rect(IconSize * k, 0, IconSize * k + IconSize, IconSize));
    return;
  }
  // A cell the library does not hold: nothing is read outside its picture.
  const TBrush Kept = Canvas.Brush();
  Canvas.Brush() = {clBtnFace, TBrushStyle::bsSolid};
  Canvas.FillRect(Dest);
  Canvas.Brush() = Kept;
}

namespace {

// At 96 pixels per inch the list's image replaces the picture; at any other density it is
// drawn over a button-face square.
void DrawPrimaryPicture(TImage& Picture, int Profession) {
  TBitmap& Bitmap = Picture.Picture().Bitmap();
  if (Screen->PixelsPerInch() == 96) {
    ProfIcons->GetBitmap(Profession, Bitmap);
    return;
  }
  // The bitmap takes the list's image size, so that a 32 x 32 image is not cut to a quarter
  // and nothing of an earlier picture stays beside the square.
  if (Bitmap.Width() != ProfIcons->Width() || Bitmap.Height() != ProfIcons->Height())
    Bitmap.SetSize(ProfIcons->Width(), ProfIcons->Height());
  TCanvas& Canvas = Bitmap.Canvas();
  Canvas.Brush().Color = clBtnFace;
  Canvas.FillRect(Rect(0, 0, std::max(24, Bitmap.Width()), std::max(24, Bitmap.Height())));
  ProfIcons->Draw(Canvas, 0, 0, Profession, true);
}

} // namespace

void TMainForm::RedrawTeam() {
  if (Team == ShownTeam) return;
  for (std::size_t c = 0; c < Team.size(); ++c) {
    const TCharacterBuild& Wanted = Team[c];
    TCharacterBuild& Shown = ShownTeam[c];
    // Without an image list (before the first load) the pictures wait for the next redraw.
    if (ProfIcons && Wanted.Primary != Shown.Primary) {
      DrawPrimaryPicture(*CharPrimary[c], Wanted.Primary);
      Shown.Primary = Wanted.Primary;
    }
    if (ProfIcons && Wanted.Secondary != Shown.Secondary) {
      ProfIcons->GetBitmap(Wanted.Secondary, CharSecondary[c]->Picture().Bitmap());
      Shown.Secondary = Wanted.Secondary;
    }
    for (std::size_t s = 0; s < Wanted.Skills.size(); ++s) {
      if (Wanted.Skills[s] == Shown.Skills[s]) continue;
      const TPoint At = CellOrigin(static_cast<int>(s), static_cast<int>(c));
      DrawSkillIcon(Wanted.Skills[s], SkillView->Canvas(), At.X, At.Y);
      Shown.Skills[s] = Wanted.Skills[s];
    }
  }
}

void TMainForm::CharPrimaryClick(TObject* Sender) {
  const int c = SeriesNumber(Sender, "Char", "Primary");
  // A primary profession never reaches none by tapping, and none stays none.
  if (c >= 1 && c <= 8 && StepProfession(ShownTeam[c - 1].Primary, Team[c - 1].Primary, 1))
    RedrawTeam();
}

void TMainForm::CharSecondaryClick(TObject* Sender) {
  const int c = SeriesNumber(Sender, "Char", "Secondary");
  if (c >= 1 && c <= 8 && StepProfession(ShownTeam[c - 1].Secondary, Team[c - 1].Secondary, 0))
    RedrawTeam();
}
