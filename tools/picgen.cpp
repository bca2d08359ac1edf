// tarvil-picgen: makes the program's default pictures at build time.
//
//   tarvil-picgen iconlib <german.csv> <english.csv> <iconlib.dib> <iconlib.txt>
//   tarvil-picgen pictures <web address> <output folder>
//   tarvil-picgen contact-sheet <iconlib.dib> <pictures folder> <contact-sheet.png>
#include "contactsheet.h"
#include "imagefiles.h"
#include "mainicon.h"
#include "professions.h"
#include "skillicons.h"
#include "splash.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

void MakeIconLibrary(const std::string& German, const std::string& English,
                     const std::string& DibFile, const std::string& IndexFile) {
  // The program's texts are German, so the German names give the icons their letters.
  const TSkillFactsTable skills =
      MergeSkillTables(ReadSkillDatabase(German), ReadSkillDatabase(English));
  const TIconLibrary library = BuildIconLibrary(skills);
  WriteBytes(DibFile, EncodeBmp24(library.Picture));
  WriteBytes(IndexFile, library.Index);
}

void MakePictures(const QString& WebAddress, const std::string& Folder) {
  SavePng(ProfessionStrip(16), Folder + "/profs-small.png", true);
  SavePng(ProfessionStrip(32), Folder + "/profs-large.png", true);
  SavePng(SplashPicture(WebAddress), Folder + "/splash.png", false);
  const std::vector<QImage> icons = {MainIcon(32), MainIcon(24), MainIcon(16)};
  WriteBytes(Folder + "/mainicon.ico", EncodeIco(icons));
  // The desktop entry of the program folder shows the 32 x 32 image.
  SavePng(icons[0], Folder + "/mainicon-32.png", true);
  SavePng(AboutPicture(icons[1]), Folder + "/about.png", false);
}

int Usage() {
  std::fprintf(stderr, "usage: tarvil-picgen iconlib <german.csv> <english.csv> <dib> <txt>\n"
                       "       tarvil-picgen pictures <web address> <folder>\n"
                       "       tarvil-picgen contact-sheet <dib> <pictures folder> <png>\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  // Text needs a GUI application object, but no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 5 && args[0] == "iconlib")
      MakeIconLibrary(args[1], args[2], args[3], args[4]);
    else if (args.size() == 3 && args[0] == "pictures")
      MakePictures(QString::fromStdString(args[1]), args[2]);
    else if (args.size() == 4 && args[0] == "contact-sheet")
      MakeContactSheet(args[1], args[2], args[3]);
    else
      return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvil-picgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
