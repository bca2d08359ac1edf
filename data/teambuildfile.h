// Unit TeamBuildFile: the skill table and its database, the skill lists, the compiled-in
// skill-name tables, the team build and the team-build file.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/sysutils.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Skill table and skill database ----

// One skill of the skill table. Texts are the database's bytes (Windows-1252), but for
// Activation, whose fraction signs are UTF-8.
struct TSkillDataLite {
  std::int32_t Id = 0; // the entry's index while the entry is in use, 31337 when it is not
  std::string Name;
  std::string Description;
  std::uint8_t Campaign = 0;
  std::int32_t Attribute = 0;
  std::uint8_t SkillType = 0;
  std::int32_t Profession = 0;
  bool Regeneration = false;
  std::int32_t Energy = 0;
  std::string Activation; // at most 255 bytes
  std::int32_t Recharge = 0;
  std::int32_t Adrenaline = 0;
  std::int32_t Sacrifice = 0;
  bool Elite = false;
  bool PvEOnly = false;
  std::int32_t IconIndex = 0; // cell of the icon library picture; only the icon index sets it
};

constexpr int SkillTableSize = 4096;
// The number an entry's Id holds while the entry is not in use.
constexpr std::int32_t UnusedSkillId = 31337;

// The skill table, indexed by skill number 0 to 4095.
extern std::array<TSkillDataLite, SkillTableSize> SkillData;

// A skill number outside 0 to 4095 in the skill database or the icon index.
class ESkillNumberError : public Exception {
  using Exception::Exception;
};

// Marks every entry unused, then fills the table from the database file, one skill per line
// in 16 columns separated by ";". Returns true; every failure raises instead: EFOpenError,
// EConvertError for a column that is no integer, EStringListError for a missing column,
// ESkillNumberError for a number outside the table. The lines before a failing one stay read.
bool LoadSkillData(const std::string& FileName);
// Line i (from 0) of the icon index file names the skill whose icon is cell i: sets that
// skill's IconIndex to i. Same errors as LoadSkillData.
void LoadIconIndex(const std::string& FileName);
// ".25", ".5" and ".75" become the fraction signs; every other text stays as it is.
std::string FractionText(std::string_view S);

// ---- Skill lists ----

// The value of a filter that lets every entry pass.
constexpr std::int32_t AnyFilter = 255;

// Appends one item for each skill in use from 1 to 4095 whose Profession equals Profession,
// whose Attribute equals Attribute and whose Campaign equals Campaign with PvEOnly set; 255
// switches a filter off. An item is the name in UTF-8, 60 spaces and the skill number.
void FillSkillList(std::int32_t Profession, std::int32_t Attribute, std::uint8_t Campaign,
                   TStrings& List);
// The skill number at the end of a skill list item (0 when it ends in no number).
std::int32_t SkillNumberFromItem(std::string_view Item);

// ---- Skill-name tables ----

// Unit start: registers the number table as resource "1" and the name table as resource "2",
// both of type "TXT", and gives SkillData its start values.
void InitTeamBuildFile();
// Unit end: releases the texts of SkillData.
void FinalizeTeamBuildFile();

// The lines of the number table ("number;compactname") and of the name table
// ("compactname;number"), in the resources' order. Filled by InitSkillNameTables.
extern TStringList NumberToName;
extern TStringList NameToNumber;

// Reads resource "1" into NumberToName and resource "2" into NameToNumber.
void InitSkillNameTables();
// Key is a compact name followed by ";"; the skill number of the name table, 0 when absent.
std::int32_t SkillIdFromName(std::string_view Key);
// The compact name of the number table, empty when the number has none.
std::string SkillNameFromId(std::int32_t Id);
// Bisection over the sorted tables: the rest of the line that begins with Key, cut to 255
// bytes; false when no line does.
bool SearchNameTable(std::string_view Key, std::string& Value);
bool SearchNumberTable(std::string_view Key, std::string& Value);

// ---- Team build ----

// One character. Skills[0] is slot 1, Skills[7] slot 8; 0 is an empty slot.
struct TCharacterBuild {
  std::uint8_t Primary = 0;
  std::uint8_t Secondary = 0;
  std::array<std::int32_t, 8> Skills{};
  bool operator==(const TCharacterBuild&) const = default;
};
// Eight characters; element 0 is character 1.
using TTeamBuild = std::array<TCharacterBuild, 8>;

// The skill a new team build puts into every character's last slot ("resurrectionsignet").
constexpr std::int32_t ResurrectionSignet = 2;

// Every character: a random primary profession 1 to 10 (one draw each, in character order),
// no secondary profession, slots 1 to 7 empty and skill 2 in slot 8.
void NewTeamBuild(TTeamBuild& Team);

// ---- Team-build file ----

// The reader's texts of one character: professions and slots 1 to 8, each at most 255 bytes.
struct TCharacterTexts {
  std::string Primary;
  std::string Secondary;
  std::array<std::string, 8> Skills;
};
using TTeamBuildTexts = std::array<TCharacterTexts, 8>;

// Writes the team build as a team-build file of 107 lines, replacing FileName as a whole:
// when anything fails the previous file is untouched and EFCreateError names the path.
void SaveTeamBuild(const std::string& FileName, TTeamBuild Team);
// Reads a team-build file into Team and returns true. A file that cannot be opened raises
// EFOpenError, a document the scanner rejects EXmlError (with file, line and the scanner's
// message); Team is then left as it was. A file without tags reads as the empty team build.
bool LoadTeamBuild(const std::string& FileName, TTeamBuild& Team);

// "Warrior" to "Dervish" for 1 to 10, empty for every other number.
std::string_view ProfessionTitle(int Profession);
// The number of a lower-case profession name ("warrior" to "dervish"), 0 for any other text.
std::uint8_t ProfessionFromName(std::string_view Name);
// The texts a team-build file gives each character.
TTeamBuildTexts ScanTeamBuildXml(const std::string& FileName);
// Lower-cases A to Z, then keeps only the letters a to z.
std::string NormalizeSkillName(std::string_view S);
