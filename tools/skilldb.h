// The facts of the default skill databases that the icon library is drawn from.
#pragma once

#include <QString>

#include <map>
#include <string>

struct TSkillFacts {
  int Number = 0;
  QString Name;
  int Campaign = 0;
  int Attribute = -1;
  int SkillType = 0;
  int Profession = 0;
  bool Elite = false;
};

// Skill number -> facts, in number order.
using TSkillFactsTable = std::map<int, TSkillFacts>;

// Reads a database file (Windows-1252, ';'-separated, one skill per line). Throws
// std::runtime_error naming the file and line when a line is malformed.
TSkillFactsTable ReadSkillDatabase(const std::string& FileName);

// Every skill of both tables; where both hold a skill, Preferred gives its name.
TSkillFactsTable MergeSkillTables(const TSkillFactsTable& Preferred, const TSkillFactsTable& Other);
