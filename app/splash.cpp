// The splash layout, which stands while the program loads its data.
#include "app/unit1.h"

void TMainForm::ShowSplash() {
  if (BuildOpen) {
    Focus->Hide();
    for (int i = 0; i < 8; ++i) {
      CharPrimary[i]->Hide();
      CharSecondary[i]->Hide();
    }
  }
  SkillView->Hide();
  // The 240x400 format gives the window a taller client area and sets everything of the
  // splash 80 pixels lower.
  if (TallScreen) {
    SetClientHeight(MainClientHeightTall);
    TitleLabel->SetTop(291);
    RightTitleLabel->SetTop(291);
    DescLabel->SetTop(302);
    LoadingBackground->SetTop(149);
    LoadingProgress->SetTop(197);
  } else {
    SetClientHeight(MainClientHeight);
    LoadingBackground->SetTop(69);
    LoadingProgress->SetTop(117);
  }
  SetColor(clWhite);
  TitleLabel->Font().Color = clBlack;
  RightTitleLabel->Font().Color = clBlack;
  DescLabel->Font().Color = clBlack;
  LoadingBackground->Show();
  LoadingProgress->SetWidth(0);
  LoadingProgress->Show();
  TitleLabel->SetCaption("");
  DescLabel->SetCaption("");
}
