// Reading the staged program folder in the tests: plain files, the icon index, the databases.
#pragma once

#include <QImage>
#include <QImageReader>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string StagePath(const std::string& Relative) {
  return std::string(TARVIL_STAGE_DIR) + "/" + Relative;
}

inline std::string ReadWholeFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The lines of a text whose every line ends in CR LF; Ok is false when one does not.
struct TLines {
  std::vector<std::string> Lines;
  bool Ok = true;
};

inline TLines SplitCrLfLines(const std::string& Text) {
  TLines result;
  std::string::size_type pos = 0;
  while (pos < Text.size()) {
    auto end = Text.find("\r\n", pos);
    if (end == std::string::npos) {
      result.Ok = false;
      end = Text.size();
    }
    const std::string line = Text.substr(pos, end - pos);
    if (line.find_first_of("\r\n") != std::string::npos) result.Ok = false;
    result.Lines.push_back(line);
    pos = end + 2;
  }
  return result;
}

// Skill number -> elite flag and profession, from a database file (column 0, 7 and 14).
struct TDatabaseSkill {
  int Profession = 0;
  bool Elite = false;
};

inline std::map<int, TDatabaseSkill> ReadDatabaseSkills(const std::string& Path) {
  std::map<int, TDatabaseSkill> skills;
  for (const std::string& line : SplitCrLfLines(ReadWholeFile(Path)).Lines) {
    std::vector<std::string> columns;
    std::stringstream in(line);
    for (std::string column; std::getline(in, column, ';');) columns.push_back(column);
    if (columns.size() < 15) continue;
    skills[std::stoi(columns[0])] = {std::stoi(columns[7]), columns[14] == "1"};
  }
  return skills;
}

// Qt takes the suffix ".dib" for a BMP without its file header; the library has the header.
inline QImage ReadBmp(const std::string& Path) {
  QImageReader reader(QString::fromStdString(Path), "BMP");
  return reader.read();
}
