// The picture viewer pimg: its window and the staged program.
#include "viewer/viewerwindow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "app/picture.h"
#include "platform/lcl/process.h"
#include "platform/lcl/testdriver.h"
#include "platform/rtl/sysutils.h"
#include "staged_load.h"

namespace {

// A picture of the team picture's size with something to find in every corner.
QImage Sample() {
  // 240 by 223 pixels: a red 24-pixel square at the top left, a blue one ending at x 238 and y
  // 208, and a grey line on the last row, y 222.
  QImage picture(240, 223, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 24, 24, QColor(200, 30, 40));
  painter.fillRect(214, 184, 24, 24, QColor(20, 130, 240));
  painter.fillRect(0, 222, 240, 1, QColor(0xB0, 0xB0, 0xB0));
  painter.end();
  return picture;
}

class ViewerTest : public ::testing::Test {
protected:
  // The driver makes the application and a folder of the test's own.
  TTestDriver Driver;
  // Writes the sample as a PNG into the test's folder under a name starting with trvlscrn; a
  // failed save is reported, but the path is still returned.
  std::string SampleFile() {
    std::string Path = Driver.ProgramFolder() + "trvlscrnAb12Cd.png";
    EXPECT_TRUE(Sample().save(QString::fromStdString(Path), "PNG"));
    return Path;
  }
};

TEST_F(ViewerTest, ShowsThePictureAtItsSizeUnderItsFileNameAndEscapeClosesIt) {
  std::string Path = SampleFile();
  QImage Picture = ReadViewerPicture(QString::fromStdString(Path));
  ASSERT_FALSE(Picture.isNull());
  TViewerWindow Window(Picture, QString::fromStdString(Path));
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  // The title is the file name without its folder, the window has the picture's size, and the
  // grabbed pixels must equal the sample exactly.
  EXPECT_EQ(Window.windowTitle().toStdString(), "trvlscrnAb12Cd.png");
  EXPECT_EQ(Window.size(), QSize(240, 223));
  QImage Shown = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Shown, Sample());
  ASSERT_TRUE(Shown.save(QString::fromStdString(TTestDriver::OutputFolder() + "/pimg_window.png")));

  QTest::keyClick(&Window, Qt::Key_Space);
  EXPECT_TRUE(Window.isVisible()) << "only Escape closes";
  QTest::keyClick(&Window, Qt::Key_Escape);
  EXPECT_FALSE(Window.isVisible());
}

class ViewerOfTheTeamPictureTest : public StagedWindowTest {};

TEST_F(ViewerOfTheTeamPictureTest, ShowsThePictureOfANewTeamBuildAsItsFileHoldsIt) {
  TTeamBuild Team;
  NewTeamBuild(Team);
  // A new build with slot 2's secondary set to 7 is opened, drawn and saved under a fresh trvlscrn
  // name; the viewer must show exactly the pixels the bitmap held.
  Team[2].Secondary = 7;
  OpenBuild(Team);
  TBitmap Picture;
  DrawTeamPicture(*MainForm, Picture);
  std::string Path = Picture.SaveToNewPngFile(Driver.ProgramFolder(), "trvlscrn", ".png");
  TViewerWindow Window(ReadViewerPicture(QString::fromStdString(Path)),
                       QString::fromStdString(Path));
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  EXPECT_EQ(Window.windowTitle().toStdString(), ExtractFileName(Path));
  QImage Shown = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(Shown.save(QString::fromStdString(TTestDriver::OutputFolder() + "/pimg_team.png")));
  EXPECT_EQ(Shown, Picture.Image().convertToFormat(QImage::Format_RGB32));
  Window.close();
}

TEST_F(ViewerTest, TheStagedProgramEndsAtOnceOnAFileWithoutPicture) {
  const std::string Viewer = TARVIL_STAGE_DIR "/pimg";
  // The staged viewer runs as its own process: a file holding text instead of a picture, and a
  // missing file, both end it with exit code 1, and reading a missing file gives a null picture.
  EXPECT_EQ(ExecuteProcess(Viewer, Driver.WriteFile("trvlscrn.png", "not a picture")), 1);
  EXPECT_EQ(ExecuteProcess(Viewer, Driver.ProgramFolder() + "missing.png"), 1);
  EXPECT_TRUE(ReadViewerPicture(QString::fromStdString(Driver.ProgramFolder() + "x")).isNull());
}

} // namespace
