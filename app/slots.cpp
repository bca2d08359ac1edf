// Slot selection, swap and copy.
#include "app/unit1.h"

void TMainForm::SkillViewMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/,
                                   TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

void TMainForm::FocusMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                               int /*X*/, int /*Y*/) {}

void TMainForm::RightTitleLabelClick(TObject* /*Sender*/) {}

void TMainForm::FormKeyDown(TObject* /*Sender*/, std::uint16_t& /*Key*/, TShiftState /*Shift*/) {}
