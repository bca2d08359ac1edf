// The icon library opened as the program opens it: TBitmap::LoadFromFile of the component
// layer, then one cell copied out as the grid copies it.
#include "platform/lcl/graphics.h"

#include "stagefiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

namespace {

constexpr int Cell = 24;

// One cell per index line, and cells copied from the loaded bitmap show the file's pixels,
// opaque, at their place: no row upside down, no cell shifted.
TEST(IconLibraryBitmapTest, LoadsWithOneCellPerIndexLineAndCellsCopyUnchanged) {
  const TLines index = SplitCrLfLines(ReadWholeFile(StagePath("iconcache/iconlib.txt")));
  ASSERT_TRUE(index.Ok);
  ASSERT_GT(index.Lines.size(), 1u);
  const QImage expected = ReadBmp(StagePath("iconcache/iconlib.dib"));
  ASSERT_FALSE(expected.isNull());

  TBitmap library;
  library.LoadFromFile(StagePath("iconcache/iconlib.dib"));
  const int cells = int(index.Lines.size());
  ASSERT_EQ(library.Width(), Cell * cells);
  ASSERT_EQ(library.Height(), Cell);

  for (int k : {0, 1, cells / 2, cells - 1}) {
    SCOPED_TRACE("cell " + std::to_string(k));
    TBitmap cell;
    cell.SetSize(Cell, Cell);
    cell.Canvas().CopyRect(Rect(0, 0, Cell, Cell), library.Canvas(),
                           Rect(Cell * k, 0, Cell * k + Cell, Cell));
    const QImage& copied = cell.Image();
    for (int y = 0; y < Cell; ++y)
      for (int x = 0; x < Cell; ++x) {
        const QRgb want = expected.pixel(Cell * k + x, y), got = copied.pixel(x, y);
        ASSERT_EQ(qAlpha(got), 255) << x << ", " << y;
        ASSERT_EQ(qRgb(qRed(got), qGreen(got), qBlue(got)),
                  qRgb(qRed(want), qGreen(want), qBlue(want)))
            << x << ", " << y;
      }
  }
}

} // namespace

// The bitmaps live in a GUI program: give them its application object, on no display.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
