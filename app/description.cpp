// The skill description: the three labels under the grid.
#include "app/description.h"

#include "app/grid.h"
#include "app/unit1.h"
#include "platform/rtl/cp1252.h"

namespace tmc = tarvilmobileconstants;

std::string SkillTitle(const TSkillDataLite& Skill) {
  return CP1252ToUTF8(Skill.Name);
}

std::string DescriptionLine(const TSkillDataLite& Skill) {
  std::string Line = Skill.Elite ? tmc::eliteprefix : "";
  Line += SkillTypeName(Skill.SkillType) + " (" + CampaignAbbrev(Skill.Campaign) + ")" + ". ";
  AppendCP1252ToUTF8(Line, Skill.Description);
  if (Skill.Attribute != -1)
    Line += std::string(" (") + (Skill.Attribute < 0 ? tmc::titletrack : tmc::attribute) + ": " +
            AttributeName(Skill.Attribute) + ")";
  return Line;
}

namespace {

// What FractionText makes of ".25", ".5" and ".75": a sign already in UTF-8.
bool IsFractionSign(const std::string& Text) {
  for (const char* Decimal : {".25", ".5", ".75"})
    if (Text == FractionText(Decimal)) return true;
  return false;
}

// The label and text, in UTF-8. Any other text is the database's bytes in Windows-1252: the
// part is cut to 255 of those bytes, label included, before it is turned into UTF-8.
std::string ActivationPart(const std::string& Activation) {
  constexpr std::size_t MaxBytes = 255;
  const std::string Text = FractionText(Activation);
  std::string Part = "  Ac: " + Text;
  if (IsFractionSign(Text)) return Part;
  if (Part.size() > MaxBytes) Part.resize(MaxBytes);
  return CP1252ToUTF8(Part);
}

} // namespace

std::string CostLine(const TSkillDataLite& Skill) {
  std::string Line;
  if (Skill.Sacrifice > 0) Line += "  Sac: " + std::to_string(Skill.Sacrifice) + "%";
  // The regeneration label always reads "-1", whatever the skill.
  if (Skill.Regeneration) Line += "  Reg: -1";
  if (Skill.Adrenaline > 0) Line += "  Ad: " + std::to_string(Skill.Adrenaline);
  if (Skill.Energy > 0) Line += "  En: " + std::to_string(Skill.Energy);
  if (Skill.Activation != "0") Line += ActivationPart(Skill.Activation);
  if (Skill.Recharge > 0) Line += "  Re: " + std::to_string(Skill.Recharge);
  return Line;
}

void TMainForm::ShowSkillInfo(std::int32_t Id) {
  ShownSkill = Id;
  SlotMode = 0;
  // A skill the loaded database lacks is drawn with the empty slot's icon and described as
  // an empty slot is, rather than with the fields an earlier database left in its entry.
  if (Id == 0 || !SkillInUse(Id)) {
    TitleLabel->SetCaption(tmc::progresswelcome);
    DescLabel->SetCaption(tmc::quickhelp);
    RightTitleLabel->SetCaption("");
    return;
  }
  const TSkillDataLite& Skill = SkillData[Id];
  TitleLabel->SetCaption(SkillTitle(Skill));
  DescLabel->SetCaption(DescriptionLine(Skill));
  RightTitleLabel->SetCaption(CostLine(Skill));
}
