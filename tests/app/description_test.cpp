// The skill description under the grid: the title, the description line and the cost line
// of a skill, the welcome texts, and the end of swap and copy mode.
#include "staged_load.h"

#include <string>
#include <vector>

#include "app/description.h"

namespace {

using namespace tarvilmobileconstants;

// Builds a skill with only the fields the description line reads. Activation is "0", which the
// cost line cases show gives no activation part.
TSkillDataLite Skill(std::uint8_t Type, std::uint8_t Campaign, std::int32_t Attribute,
                     std::string Description, bool Elite = false) {
  TSkillDataLite S;
  S.SkillType = Type;
  S.Campaign = Campaign;
  S.Attribute = Attribute;
  S.Description = std::move(Description);
  S.Elite = Elite;
  S.Activation = "0";
  return S;
}

// One expectation: Name labels a failure, and Line is the exact text expected for Skill.
struct TLineCase {
  const char* Name;
  TSkillDataLite Skill;
  std::string Line;
};

// DescriptionLine joins the type name (with "Elite-" before it for an elite skill), the campaign
// letter in brackets, the description and the attribute part. Attribute -1 gives no part, 255
// reads "alle", 26 leaves the name empty, and -3 gives a title part instead. The title case's
// empty description leaves two blanks between its neighbours.
TEST(SkillDescription, TheDescriptionLineJoinsItsPartsInOrder) {
  const std::vector<TLineCase> Cases = {
      {"elite: the prefix joins the type name", Skill(22, 3, 10, "Brennt.", true),
       "Elite-Zauber (N). Brennt. (Attr.: Feuer)"},
      {"attribute -1: no attribute part", Skill(21, 0, -1, "Heilt."), "Siegel (B). Heilt."},
      {"attribute 255: all", Skill(1, 4, 255, "x"), "Fertigk. (E). x (Attr.: alle)"},
      {"attribute 26 has no name", Skill(24, 1, 26, "y"), "Verhex. (P). y (Attr.: )"},
      {"a title track", Skill(20, 2, -3, ""), "Schrei (F).  (Titel: Lichtbringert.)"},
      {"Windows-1252 text becomes UTF-8", Skill(0, 0, -1, "\xC4tzt \x80 \x93z\x94"),
       "N/A (B). \xC3\x84tzt \xE2\x82\xAC \xE2\x80\x9Cz\xE2\x80\x9D"},
  };
  // The case name tells which expectation failed, and the loop goes on through the rest.
  for (const TLineCase& Case : Cases)
    EXPECT_EQ(DescriptionLine(Case.Skill), Case.Line) << Case.Name;
  // SkillTitle converts the name from Windows-1252: the single byte 0xE4 becomes the two UTF-8
  // bytes C3 A4.
  TSkillDataLite Named;
  Named.Name = "Schl\xE4gerei";
  EXPECT_EQ(SkillTitle(Named), "Schl\xC3\xA4gerei");
}

// Sets only the cost fields, taking them in the order the cost line writes its parts.
TSkillDataLite Costs(std::int32_t Sacrifice, bool Regeneration, std::int32_t Adrenaline,
                     std::int32_t Energy, std::string Activation, std::int32_t Recharge) {
  TSkillDataLite S;
  S.Sacrifice = Sacrifice;
  S.Regeneration = Regeneration;
  S.Adrenaline = Adrenaline;
  S.Energy = Energy;
  S.Activation = std::move(Activation);
  S.Recharge = Recharge;
  return S;
}

TEST(SkillDescription, TheCostLineHasEachPresentPartWithItsLabel) {
  // Each present part starts with two blanks and its label, so a non-empty line begins with
  // blanks. A number of zero or below is left out, and regeneration prints -1 whenever its flag is
  // set. Activation is dropped only when it is exactly "0", so "00" and the empty string still
  // give the label.
  const std::vector<TLineCase> Cases = {
      {"all zero, activation 0: empty", Costs(0, false, 0, 0, "0", 0), ""},
      {"every part, in order", Costs(10, true, 5, 15, "2", 20),
       "  Sac: 10%  Reg: -1  Ad: 5  En: 15  Ac: 2  Re: 20"},
      {"sacrifice 10", Costs(10, false, 0, 0, "0", 0), "  Sac: 10%"},
      {"negative numbers give no part", Costs(-5, false, -1, -10, "0", -3), ""},
      {"regeneration reads -1 whatever the skill", Costs(0, true, 0, 0, "0", 0), "  Reg: -1"},
      {"activation .5: the one-half sign", Costs(0, false, 0, 0, ".5", 0), "  Ac: \xC2\xBD"},
      {"activation already a fraction sign", Costs(0, false, 0, 0, "\xC2\xBE", 0),
       "  Ac: \xC2\xBE"},
      {"empty activation: the label alone", Costs(0, false, 0, 5, "", 0), "  En: 5  Ac: "},
      {"activation 00 is not exactly 0", Costs(0, false, 0, 0, "00", 0), "  Ac: 00"},
  };
  for (const TLineCase& Case : Cases) EXPECT_EQ(CostLine(Case.Skill), Case.Line) << Case.Name;
}

// Count copies of Text one after another; Repeated(2, "ab") is "abab".
std::string Repeated(std::size_t Count, const std::string& Text) {
  std::string Out;
  for (std::size_t i = 0; i < Count; ++i) Out += Text;
  return Out;
}

// The activation text is the database's bytes in Windows-1252: the part is cut to exactly 255
// of them, label included, and then shown in UTF-8.
TEST(SkillDescription, TheActivationPartIsCutTo255BytesWithItsLabel) {
  // The label "  Ac: " takes 6 of the 255 bytes, leaving 249 for the activation. So 255 sevens
  // keep 249 of them, and 248 ones leave room for just one of the two 0xBD bytes. The recharge
  // part after it lies outside the cut. Bytes are converted one at a time after the cut, so C2 BD
  // read as Windows-1252 gives Â and ½.
  const std::vector<TLineCase> Cases = {
      {"255 digits: the label and 249 of them", Costs(0, false, 0, 0, std::string(255, '7'), 9),
       "  Ac: " + std::string(249, '7') + "  Re: 9"},
      {"248 ones and two 0xBD: the cut falls between the two",
       Costs(0, false, 0, 0, std::string(248, '1') + "\xBD\xBD", 0),
       "  Ac: " + std::string(248, '1') + "\xC2\xBD"},
      {"255 bytes 0xBD: the label whole and 249 signs",
       Costs(0, false, 0, 0, std::string(255, '\xBD'), 0), "  Ac: " + Repeated(249, "\xC2\xBD")},
      {"249 bytes fit uncut, whatever their UTF-8 length",
       Costs(0, false, 0, 0, std::string(249, '\x80'), 0),
       "  Ac: " + Repeated(249, "\xE2\x82\xAC")},
      {"two bytes that would read as UTF-8 are two Windows-1252 characters",
       Costs(0, false, 0, 0, std::string(247, '1') + "\xC2\xBD", 0),
       "  Ac: " + std::string(247, '1') + "\xC3\x82\xC2\xBD"},
      {"Windows-1252 becomes UTF-8", Costs(0, false, 0, 0, "1\x80", 0), "  Ac: 1\xE2\x82\xAC"},
      {"activation .75: the three-quarters sign", Costs(0, false, 0, 0, ".75", 0),
       "  Ac: \xC2\xBE"},
      {"the one-quarter sign the database reader made",
       Costs(0, false, 0, 0, FractionText(".25"), 0), "  Ac: \xC2\xBC"},
  };
  for (const TLineCase& Case : Cases) EXPECT_EQ(CostLine(Case.Skill), Case.Line) << Case.Name;
}

// --- The three labels.

// Skill 90 of the staged database: sacrifice, energy and recharge, attribute 5 ("Tod").
class ShowSkillInfoTest : public StagedWindowTest {
protected:
  // Compares the title, description and right-hand labels in one call.
  void Expect(const std::string& Title, const std::string& Desc, const std::string& Right) {
    EXPECT_EQ(MainForm->TitleLabel->Caption(), Title);
    EXPECT_EQ(MainForm->DescLabel->Caption(), Desc);
    EXPECT_EQ(MainForm->RightTitleLabel->Caption(), Right);
  }
};

TEST_F(ShowSkillInfoTest, ASkillFillsTheThreeLabelsAndZeroShowsTheWelcomeTexts) {
  TMainForm& F = *MainForm;
  Driver.Show(F);
  F.ShowSkillInfo(90);
  Expect("Veratas Opfer", "Zauber (P).  (Attr.: Tod)", "  Sac: 15%  En: 10  Ac: 2  Re: 60");
  EXPECT_EQ(F.ShownSkill, 90);
  Driver.Screenshot(F, "description_skill");

  F.ShowSkillInfo(5); // elite, activation .25
  Expect("Kraftblock", "Elite-Zauber (P).  (Attr.: Beherrsch)", "  En: 15  Ac: \xC2\xBC  Re: 20");

  // Skill 0 stands for no skill: it shows the welcome and quick help texts and an empty cost
  // label, and ShownSkill goes back to 0.
  F.ShowSkillInfo(0);
  Expect(progresswelcome, quickhelp, "");
  EXPECT_EQ(F.ShownSkill, 0);
  Driver.Screenshot(F, "description_welcome");
}

TEST_F(ShowSkillInfoTest, ASkillTheDatabaseLacksIsDescribedAsAnEmptySlot) {
  TMainForm& F = *MainForm;
  // Left over from an earlier database: the entry's number is no longer its own.
  F.ShowSkillInfo(90);
  // This load replaces the staged database, after which id 90 shows the welcome texts like ids it
  // never held.
  LoadSkillData(Driver.WriteFile("skilldata/small.csv", "1;Eins;;;0;-1;21;1;0;0;0;0;0;0;0;0\r\n"));
  for (std::int32_t Id : {90, 4000, 4095}) {
    SCOPED_TRACE(Id);
    F.ShowSkillInfo(Id);
    Expect(progresswelcome, quickhelp, "");
    EXPECT_EQ(F.ShownSkill, Id); // kept, for the chooser and the frame's third tap
  }
  F.ShowSkillInfo(1);
  Expect("Eins", "Siegel (B). ", "");
}

TEST_F(ShowSkillInfoTest, TheActivationOfTheDatabaseReachesTheLabelInUTF8) {
  TMainForm& F = *MainForm;
  Driver.Show(F);
  // The activation field reaches the label through the same conversion and 255-byte cut as
  // CostLine. So 1 followed by 0xBD shows as 1½, ".75" as ¾, and 255 bytes 0xBD as 249 signs after
  // the label; the energy part before it counts nothing toward the cut.
  LoadSkillData(Driver.WriteFile("skilldata/small.csv", "1;Eins;;;0;-1;21;1;0;0;1\xBD;0;0;0;0;0\r\n"
                                                        "2;Zwei;;;0;-1;21;1;0;0;.75;0;0;0;0;0\r\n"
                                                        "3;Drei;;;0;-1;21;1;0;5;" +
                                                            std::string(255, '\xBD') +
                                                            ";0;0;0;0;0\r\n"));
  struct TCase {
    std::int32_t Id;
    std::string Right;
  };
  for (const TCase& Case : std::vector<TCase>{{1, "  Ac: 1\xC2\xBD"},
                                              {2, "  Ac: \xC2\xBE"},
                                              {3, "  En: 5  Ac: " + Repeated(249, "\xC2\xBD")}}) {
    F.ShowSkillInfo(Case.Id);
    EXPECT_EQ(F.RightTitleLabel->Caption(), Case.Right) << Case.Id;
  }
  F.ShowSkillInfo(1);
  Driver.Screenshot(F, "description_activation_cp1252");
}

TEST_F(ShowSkillInfoTest, EveryCallEndsSwapAndCopyMode) {
  // Modes 1 and 2 are each set before a call with the welcome id 0, the staged skill 90 and 4000.
  for (std::uint8_t Mode : {1, 2}) {
    for (std::int32_t Id : {0, 90, 4000}) {
      SlotMode = Mode;
      MainForm->ShowSkillInfo(Id);
      EXPECT_EQ(SlotMode, 0) << int(Mode) << " " << Id;
    }
  }
}

} // namespace
