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

// The label and text, cut to 255 bytes without splitting a UTF-8 character.
std::string ActivationPart(const std::string& Activation) {
  std::string Part = "  Ac: " + FractionText(Activation);
  if (Part.size() <= 255) return Part;
  std::size_t End = 255;
  while (End > 0 && (static_cast<unsigned char>(Part[End]) & 0xC0) == 0x80) --End;
  Part.resize(End);
  return Part;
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
