// The default icon library of the program folder: iconcache/iconlib.dib and iconlib.txt.
#include "stagefiles.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// Each skill's picture is a 24 x 24 square. Cells sit left to right in the order of the index
// lines.
constexpr int Cell = 24;

// Files are read once per suite into static pointers that every test shares. TearDownTestSuite
// frees them.
class IconLibraryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The raw bytes serve the header checks. Picture holds the same file decoded, for pixel
    // checks.
    Dib = new std::string(ReadWholeFile(StagePath("iconcache/iconlib.dib")));
    Index = new TLines(SplitCrLfLines(ReadWholeFile(StagePath("iconcache/iconlib.txt"))));
    Picture = new QImage(ReadBmp(StagePath("iconcache/iconlib.dib")));
    German =
        new std::map<int, TDatabaseSkill>(ReadDatabaseSkills(StagePath("skilldata/deutsch.csv")));
    English =
        new std::map<int, TDatabaseSkill>(ReadDatabaseSkills(StagePath("skilldata/english.csv")));
  }
  static void TearDownTestSuite() {
    delete Dib;
    delete Index;
    delete Picture;
    delete German;
    delete English;
  }

  // Cell K spans x from 24K to 24K + 23. For example, K = 2 covers x 48 to 71.
  static QImage CellImage(int K) { return Picture->copy(Cell * K, 0, Cell, Cell); }
  // Index line K names the skill whose picture is cell K.
  static int IndexNumber(int K) { return std::stoi(Index->Lines[std::size_t(K)]); }
  // Reads four bytes little-endian, as BMP headers store them. For example, the bytes 36 00 00 00
  // give 54.
  static std::uint32_t U32(std::size_t At) {
    return std::uint32_t(std::uint8_t((*Dib)[At])) |
           std::uint32_t(std::uint8_t((*Dib)[At + 1])) << 8 |
           std::uint32_t(std::uint8_t((*Dib)[At + 2])) << 16 |
           std::uint32_t(std::uint8_t((*Dib)[At + 3])) << 24;
  }

  static inline std::string* Dib;
  static inline TLines* Index;
  static inline QImage* Picture;
  static inline std::map<int, TDatabaseSkill>* German;
  static inline std::map<int, TDatabaseSkill>* English;
};

// Beside the program: both databases as they stand in skilldata/, byte for byte.
TEST(ProgramFolderTest, HoldsBothDatabasesUnchanged) {
  for (const char* name : {"deutsch.csv", "english.csv"}) {
    SCOPED_TRACE(name);
    // The staged copy beside the program is compared with the source tree's skilldata folder.
    const std::string staged = ReadWholeFile(StagePath(std::string("skilldata/") + name));
    const std::string source =
        ReadWholeFile(std::string(TARVIL_SOURCE_DIR) + "/skilldata/" + std::string(name));
    ASSERT_FALSE(source.empty());
    EXPECT_TRUE(staged == source) << "the staged file differs from the source";
    const TLines lines = SplitCrLfLines(staged);
    EXPECT_TRUE(lines.Ok) << "every line ends in CR LF";
    EXPECT_EQ(lines.Lines.size(), 1319u);
  }
}

TEST_F(IconLibraryTest, IndexHasOneSkillNumberPerCrLfLineAndSkillZeroFirst) {
  ASSERT_TRUE(Index->Ok) << "every line ends in CR LF";
  ASSERT_FALSE(Index->Lines.empty());
  // Skill 0 comes first, and its cell is the empty slot checked below.
  EXPECT_EQ(Index->Lines[0], "0");
  std::set<int> seen;
  for (const std::string& line : Index->Lines) {
    ASSERT_FALSE(line.empty());
    // Only digits are allowed, so no sign, blank or stray CR can pass.
    ASSERT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
    const int n = std::stoi(line);
    EXPECT_LE(n, 4095);
    // insert returns false for a number already seen, which marks a duplicate cell.
    EXPECT_TRUE(seen.insert(n).second) << "skill " << n << " has two cells";
  }
}

TEST_F(IconLibraryTest, EverySkillOfBothDatabasesHasACell) {
  ASSERT_FALSE(German->empty());
  ASSERT_FALSE(English->empty());
  // 0 is always expected, on top of every number in either database. The sets must be equal, so
  // any extra or missing cell fails.
  std::set<int> expected{0};
  for (const auto* db : {German, English})
    for (const auto& [number, skill] : *db) expected.insert(number);
  std::set<int> listed;
  for (std::size_t k = 0; k < Index->Lines.size(); ++k) listed.insert(IndexNumber(int(k)));
  EXPECT_EQ(listed, expected);
}

TEST_F(IconLibraryTest, IsA24BitBottomUpBmpWithOneCellPerIndexLine) {
  // 54 bytes is the 14-byte file header plus the 40-byte info header.
  ASSERT_GE(Dib->size(), 54u);
  EXPECT_EQ(Dib->substr(0, 2), "BM");
  // The size field at offset 2 must equal the real file length.
  EXPECT_EQ(U32(2), Dib->size());
  EXPECT_EQ(U32(10), 54u); // pixels right after the headers
  EXPECT_EQ(U32(14), 40u); // BITMAPINFOHEADER
  const std::uint32_t width = U32(18), height = U32(22);
  EXPECT_EQ(width, Cell * Index->Lines.size());
  // A positive height in a BMP means the rows are stored bottom-up.
  EXPECT_EQ(height, std::uint32_t(Cell)); // positive: bottom-up
  // Offset 28 holds the bits per pixel.
  EXPECT_EQ(std::uint8_t((*Dib)[28]), 24);
  EXPECT_EQ(U32(30), 0u); // uncompressed
  // BMP rows are padded to a multiple of 4 bytes. Width is a multiple of 24, so width × 3 is a
  // multiple of 72 and no padding arises. For example, 10 cells give 720 bytes a row and a file of
  // 54 + 720 × 24 = 17334 bytes.
  const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
  EXPECT_EQ(Dib->size(), 54 + rowBytes * height);

  ASSERT_FALSE(Picture->isNull());
  EXPECT_EQ(Picture->width(), int(Cell * Index->Lines.size()));
  EXPECT_EQ(Picture->height(), Cell);
}

TEST_F(IconLibraryTest, EmptySlotIsACalmGreyCellOfItsOwn) {
  const QImage empty = CellImage(0);
  for (int y = 0; y < Cell; ++y)
    for (int x = 0; x < Cell; ++x) {
      const QColor c = empty.pixelColor(x, y);
      // Grey pixels have nearly equal channels, so the gap between the largest and smallest
      // channel stays small.
      const int spread =
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      ASSERT_LE(spread, 24) << "a coloured pixel at " << x << ", " << y;
    }
  // Every other cell must differ from the empty cell in at least one pixel.
  for (std::size_t k = 1; k < Index->Lines.size(); ++k)
    ASSERT_NE(CellImage(int(k)), empty) << "skill " << Index->Lines[k] << " looks empty";
}

// Cells are told apart by their facts: the elite skills have a gold frame, every profession a
// colour of its own, and nearly every skill a picture of its own.
TEST_F(IconLibraryTest, CellsShowTheSkillsFacts) {
  // Gold means strong red, medium green and little blue.
  auto isGold = [](QColor c) { return c.red() > 180 && c.green() > 120 && c.blue() < 100; };
  std::map<int, std::set<QRgb>> professionColours;
  std::set<QByteArray> distinct;
  const int cells = int(Index->Lines.size());
  for (int k = 1; k < cells; ++k) {
    const int number = IndexNumber(k);
    // German is searched first and English otherwise. The coverage test above expects every listed
    // number to be in one of them.
    const auto it = German->count(number) ? German->find(number) : English->find(number);
    const QImage cell = CellImage(k);
    // The outermost pixels at each side's middle: gold exactly for the elite skills.
    for (QPoint p : {QPoint(12, 0), QPoint(0, 12), QPoint(12, 23), QPoint(23, 12)})
      ASSERT_EQ(isGold(cell.pixelColor(p)), it->second.Elite) << "skill " << number;
    // Left of the type mark and above the letters the cell shows its profession's colour.
    professionColours[it->second.Profession].insert(cell.pixel(3, 11));
    // The raw pixel bytes of a cell serve as its key, so identical cells count once.
    distinct.insert(
        QByteArray(reinterpret_cast<const char*>(cell.constBits()), int(cell.sizeInBytes())));
  }
  // Eleven professions must be seen among the cells.
  EXPECT_EQ(professionColours.size(), 11u);
  std::set<QRgb> all;
  for (const auto& [profession, colours] : professionColours) {
    EXPECT_EQ(colours.size(), 1u) << "profession " << profession;
    all.insert(colours.begin(), colours.end());
  }
  // Each profession has exactly one colour, and no two professions share one.
  EXPECT_EQ(all.size(), professionColours.size()) << "two professions share a colour";
  // For example, 1001 cells leave 1000 skills, so at least 850 pictures must differ.
  EXPECT_GE(distinct.size(), std::size_t((cells - 1) * 0.85)) << "too many look-alike cells";
}

} // namespace
