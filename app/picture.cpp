// The picture of the team build.
#include "app/picture.h"

#include "app/unit1.h"
#include "platform/lcl/process.h"
#include "platform/rtl/sysutils.h"
#include "resources/pictures.h"

void DrawTeamPicture(TMainForm& Form, TBitmap& Picture) {
  Picture.SetSize(TeamPictureWidth, TeamPictureHeight);
  TCanvas& Canvas = Picture.Canvas();
  Canvas.Brush().Color = clWhite;
  Canvas.FillRect(Rect(0, 0, TeamPictureWidth, TeamPictureHeight));
  for (int c = 1; c <= 8; ++c) {
    for (int s = 1; s <= 8; ++s) {
      const TPoint At = PictureSkillCorner(c, s);
      Form.DrawSkillIcon(Form.Team[c - 1].Skills[s - 1], Canvas, At.X, At.Y);
    }
  }
  Canvas.Font() = PictureCaptionFont;
  Canvas.TextOut(PictureCaptionCorner.X, PictureCaptionCorner.Y, PictureCaption);
  Canvas.TextOut(PictureWebAddressCorner.X, PictureWebAddressCorner.Y, std::string(WebAddress()));
  // The picture always takes the 16 x 16 images, whatever the screen format.
  TBitmap Scratch;
  for (int c = 1; c <= 8; ++c) {
    const TCharacterBuild& Character = Form.Team[c - 1];
    Form.ProfsSmall->GetBitmap(Character.Secondary, Scratch);
    Canvas.Draw(PictureSecondaryCorner(c).X, PictureSecondaryCorner(c).Y, Scratch);
    Form.ProfsSmall->GetBitmap(Character.Primary, Scratch);
    Canvas.Draw(PicturePrimaryCorner(c).X, PicturePrimaryCorner(c).Y, Scratch);
  }
}

std::string PictureFolder() {
  // An unset "TMP" would put the file into the root folder, as it did on the handheld.
  for (const char* Name : {"TMP", "TMPDIR"}) {
    std::string Folder = GetEnvironmentVariable(Name);
    if (!Folder.empty()) return IncludeTrailingPathDelimiter(Folder);
  }
  return "/tmp/";
}

std::string PictureViewer() {
  return ProgramFolder() + "pimg";
}

void ShowPictureInViewer(const TBitmap& Picture) {
  const std::string Path = Picture.SaveToNewPngFile(PictureFolder(), "trvlscrn", ".png");
  try {
    ExecuteProcess(PictureViewer(), Path); // its exit code tells nothing about the picture
  } catch (...) {
    // The name is this picture's own, so no later picture would ever replace the file.
    DeleteFile(Path);
    throw;
  }
  DeleteFile(Path);
}

void TMainForm::FileCreateScreenshotClick(TObject* /*Sender*/) {
  TBitmap Picture;
  DrawTeamPicture(*this, Picture);
  ShowPictureInViewer(Picture);
}
