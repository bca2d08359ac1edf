// pimg PATH: shows the picture at PATH until its window is closed.
#include <QApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

#include "viewer/viewerwindow.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pimg PICTURE\n");
    return 2;
  }
  // Taken before Qt sees the arguments, since it removes those that look like its options.
  const std::string path = argv[1];
  QApplication app(argc, argv);
  const QString name = QFile::decodeName(path.c_str());
  QImage picture = ReadViewerPicture(name);
  if (picture.isNull()) {
    std::fprintf(stderr, "pimg: \"%s\" holds no readable picture\n", path.c_str());
    return 1;
  }
  TViewerWindow window(picture, name);
  window.show();
  return app.exec();
}
