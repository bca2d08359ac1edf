// The team-build file: XML with root element "gwteambuild", professions by English name,
// skills by compact name.
#include "data/teambuildfile.h"

#include "platform/rtl/xmlparser.h"

#include <cstring>

namespace {

constexpr std::size_t MaxTextLength = 255;

constexpr std::string_view ProfessionTitles[11] = {
    "",         "Warrior",   "Ranger",  "Monk",    "Necromancer", "Mesmer", "Elementalist",
    "Assassin", "Ritualist", "Paragon", "Dervish",
};
constexpr std::string_view ProfessionNames[11] = {
    "",         "warrior",   "ranger",  "monk",    "necromancer", "mesmer", "elementalist",
    "assassin", "ritualist", "paragon", "dervish",
};

// Only the letters A to Z change; every other byte stays.
std::string LowerCase(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
  return out;
}

std::string Cut(std::string_view S) {
  return std::string(S.substr(0, MaxTextLength));
}

// Whether the file holds a "<" anywhere; read piece by piece, most files answer in the first.
bool HoldsATag(const std::string& FileName) {
  TFileReader file(FileName);
  char piece[TXmlParser::DefaultPieceSize];
  std::uint64_t offset = 0;
  while (std::size_t n = file.ReadAt(offset, piece, sizeof piece)) {
    if (std::memchr(piece, '<', n)) return true;
    offset += n;
  }
  return false;
}

// The reader's rules over the parts of the document, in their order.
void FillTexts(TXmlParser& Parser, TTeamBuildTexts& Texts) {
  // Counted without bound, as the file asks; wide enough never to wrap.
  std::int64_t character = 1;
  std::int64_t slot = 1;
  bool normalize = false;
  while (Parser.Scan()) {
    const std::string& name = Parser.CurName();
    switch (Parser.CurPartType()) {
    case ptStartTag:
      if (name == "gwteambuild") normalize = Parser.CurAttr("version") == "1.0";
      break;
    case ptEmptyTag:
      if (name == "classsetup" && character <= 8 &&
          LowerCase(Parser.CurAttr("blanked")) != "true") {
        TCharacterTexts& t = Texts[std::size_t(character - 1)];
        t.Primary = Cut(LowerCase(Parser.CurAttr("primary")));
        t.Secondary = Cut(LowerCase(Parser.CurAttr("secondary")));
      }
      if (name == "skill") ++slot;
      break;
    case ptEndTag:
      if (name == "gwplayerbuild") {
        ++character;
        slot = 1;
      }
      break;
    case ptContent:
    case ptCData:
      if (name == "skill" && slot <= 8 && character <= 8) {
        std::string& t = Texts[std::size_t(character - 1)].Skills[std::size_t(slot - 1)];
        t = Cut(Parser.CurContent());
        if (normalize) t = NormalizeSkillName(t);
        ++slot;
      }
      break;
    default:
      break;
    }
  }
}

} // namespace

std::string_view ProfessionTitle(int Profession) {
  return (Profession >= 1 && Profession <= 10) ? ProfessionTitles[Profession] : std::string_view();
}

std::uint8_t ProfessionFromName(std::string_view Name) {
  for (std::uint8_t p = 1; p <= 10; ++p)
    if (Name == ProfessionNames[p]) return p;
  return 0;
}

std::string NormalizeSkillName(std::string_view S) {
  std::string out;
  for (char c : LowerCase(S))
    if (c >= 'a' && c <= 'z') out += c;
  return out;
}

void SaveTeamBuild(const std::string& FileName, TTeamBuild Team) {
  std::string text;
  auto line = [&text](std::string_view Indent, std::string_view S) {
    text.append(Indent).append(S).append("\r\n");
  };
  line("", "<?xml version=\"1.0\" encoding=\"ASCII\"?>");
  line("", "<gwteambuild version=\"1.1\">");
  for (const TCharacterBuild& character : Team) {
    line("  ", "<gwplayerbuild version=\"1.1\">");
    std::string setup = "<classsetup primary=\"" + std::string(ProfessionTitle(character.Primary));
    if (character.Secondary != 0)
      setup += "\" secondary=\"" + std::string(ProfessionTitle(character.Secondary));
    line("    ", setup + "\" />");
    line("    ", "<skillbar>");
    for (std::int32_t skill : character.Skills) {
      const std::string name = SkillNameFromId(skill);
      line("      ", name.empty() ? "<skill />" : "<skill>" + name + "</skill>");
    }
    line("    ", "</skillbar>");
    line("  ", "</gwplayerbuild>");
  }
  line("", "</gwteambuild>");
  WriteFileAtomically(FileName, text);
}

TTeamBuildTexts ScanTeamBuildXml(const std::string& FileName) {
  TXmlParser parser;
  // Every text is cut to MaxTextLength: the scanner need keep no more of a long one.
  parser.SetContentLimit(MaxTextLength);
  parser.LoadFromFile(FileName);
  TTeamBuildTexts texts;
  try {
    FillTexts(parser, texts);
  } catch (const EXmlError&) {
    // A file without any tag (text only) is no XML document; it reads as a team build of
    // empty texts. The scanner has delivered no part of it before the fault.
    if (!HoldsATag(FileName)) return {};
    throw;
  }
  return texts;
}

bool LoadTeamBuild(const std::string& FileName, TTeamBuild& Team) {
  // Everything is read before Team is touched, so a failure leaves it as it was.
  const TTeamBuildTexts texts = ScanTeamBuildXml(FileName);
  TTeamBuild team;
  for (std::size_t c = 0; c < team.size(); ++c) {
    TCharacterBuild& character = team[c];
    character.Primary = ProfessionFromName(texts[c].Primary);
    character.Secondary = ProfessionFromName(texts[c].Secondary);
    if (character.Secondary == character.Primary) character.Secondary = 0;
    for (std::size_t j = 0; j < character.Skills.size(); ++j) {
      std::string key = Cut(texts[c].Skills[j] + ";");
      // "pvp" versions of a skill are stored under the skill's own name.
      if (key.size() >= 4 && key.compare(key.size() - 4, 4, "pvp;") == 0)
        key.erase(key.size() - 4, 3);
      character.Skills[j] = SkillIdFromName(key);
    }
  }
  Team = team;
  return true;
}
