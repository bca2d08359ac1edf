// Loading behind the splash: the start timer's event, the first and every later load, and the
// end of the splash.
#include "app/unit1.h"

#include "dialogs/unit4.h"

namespace {

using namespace tarvilmobileconstants;

// The load keeps the message loop from running, so every progress step paints at once.
void ShowProgress(TMainForm& Form, const char* Title, bool WithDescription) {
  Form.TitleLabel->SetCaption(Title);
  if (WithDescription) Form.DescLabel->SetCaption(loadinginfo);
  Form.TitleLabel->Repaint();
  if (WithDescription) Form.DescLabel->Repaint();
}

void ShowProgressWidth(TMainForm& Form, int Width) {
  Form.LoadingProgress->SetWidth(Width);
  Form.LoadingProgress->Repaint();
}

// The chooser's eleven profession icons follow the image size of the chosen format.
void CopyChooserIcons(TMainForm& Form) {
  for (int i = 0; i <= 10; ++i) ProfIcons->GetBitmap(i, Form.SkillsFor[i]->Picture().Bitmap());
}

// What only the first complete load reads: the icon library and its index, and the grid's
// empty picture.
void LoadIconLibrary(TMainForm& Form, const std::string& Folder) {
  ShowProgress(Form, progressloadingicons, true);
  IconLib = std::make_unique<TBitmap>();
  IconLib->LoadFromFile(Folder + "iconcache/iconlib.dib");
  ShowProgressWidth(Form, 55);
  ShowProgress(Form, progresslinking, false);
  LoadIconIndex(Folder + "iconcache/iconlib.txt");
  ShowProgressWidth(Form, 57);
  TCanvas& Grid = Form.SkillView->Canvas();
  Grid.Brush().Color = clBtnFace;
  Grid.FillRect(Rect(0, 0, 206, 206));
}

// The rest of the first load: name tables, the chooser's first list and a new team build.
void PrepareFirstTeam(TMainForm& Form) {
  InitSkillNameTables();
  Form.FileNew->SetEnabled(true);
  Form.FileOpen->SetEnabled(true);
  ShowProgress(Form, progresstraining, false);
  // Empty unless an earlier first load failed after filling it; the list must not double.
  Form.SkillListingBox->Items().Clear();
  FillSkillList(0, -1, AnyFilter, Form.SkillListingBox->Items());
  Form.SkillListingBox->SetItemIndex(0);
  Form.DrawSelSkill(false);
  ShowProgressWidth(Form, 116);
  Form.FileNewClick(nullptr);
}

} // namespace

void TMainForm::Timer1Timer(TObject* Sender) {
  // A one-shot timer: off before anything else, so that its event runs once.
  Timer1->SetEnabled(false);
  if (NeedSettings)
    FileSettingsClick(Sender);
  else
    LoadApplication();
}

void TMainForm::LoadApplication() {
  ShowSplash();
  Repaint();
  ProfIcons = HighResMode ? ProfsLarge : ProfsSmall;
  CopyChooserIcons(*this);
  const std::string Folder = ProgramFolder();
  if (!DataLoaded) LoadIconLibrary(*this, Folder);

  ShowProgress(*this, progressloadingskilldata, true);
  LoadSkillData(DatabaseFileName(SkillDBName));
  ShowProgressWidth(*this, DataLoaded ? 116 : 80);

  if (!DataLoaded) PrepareFirstTeam(*this);
  if (BuildOpen) {
    // The profession pictures come from the image list just chosen; the skill cells stay.
    for (TCharacterBuild& Character : ShownTeam) {
      Character.Primary = 255;
      Character.Secondary = 255;
    }
    RedrawTeam();
  }
  if (!DataLoaded) Application->CreateForm(DirForm);
  DataLoaded = true;
  HideSplash();
}

void TMainForm::HideSplash() {
  if (TallScreen) {
    TitleLabel->SetTop(211);
    RightTitleLabel->SetTop(211);
    DescLabel->SetTop(222);
    DescLabel->SetHeight(124);
  } else {
    DescLabel->SetHeight(44);
  }
  SetColor(clBtnFace);
  TitleLabel->Font().Color = clWindowText;
  RightTitleLabel->Font().Color = clWindowText;
  DescLabel->Font().Color = clWindowText;
  LoadingBackground->Hide();
  LoadingProgress->SetWidth(0);
  LoadingProgress->Hide();
  TitleLabel->SetCaption("");
  DescLabel->SetCaption("");
  Repaint();
  if (BuildOpen) {
    Focus->Show();
    for (int i = 0; i < 8; ++i) {
      CharPrimary[i]->Show();
      CharSecondary[i]->Show();
    }
    ShowSkillInfo(ShownSkill);
  } else {
    ShowSkillInfo(0);
  }
  SkillView->Show();
}
