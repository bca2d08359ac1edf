// The skill chooser panel.
#include "app/unit1.h"

void TMainForm::SkillsFor0Click(TObject* /*Sender*/) {}

void TMainForm::SkillsForClick(TObject* /*Sender*/) {}

void TMainForm::TabClick(TObject* /*Sender*/) {}

void TMainForm::SkillListingBoxClick(TObject* /*Sender*/) {}

void TMainForm::SkillListingBoxDblClick(TObject* /*Sender*/) {}

void TMainForm::SkillListingBoxKeyDown(TObject* /*Sender*/, std::uint16_t& /*Key*/,
                                       TShiftState /*Shift*/) {}

void TMainForm::ShowSkillsClick(TObject* /*Sender*/) {}
