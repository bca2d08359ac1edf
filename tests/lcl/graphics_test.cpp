/*
 * Tests the drawing layer's bitmaps, canvases, image lists and text against Qt images, loading BMP
 * files that are built here byte by byte, and saving and reading back PNG files. The fixtures
 * avoid the calls under test: Paint sets pixels directly, MakeBmp and RawBmp write headers and
 * rows, and FixturePixel gives the colours that both the writer and the checks use. Each test that
 * touches files works in its own TempDir, which is removed on destruction. PixelAt and Opaque turn
 * pixels and colours into Rgba values, so failures print channels. A global environment creates
 * one QGuiApplication before all tests, because text needs its font database.
 */
#include "platform/lcl/graphics.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "pngchunks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Text needs the application's font database; the other tests do not mind its presence.
class GuiEnvironment : public ::testing::Environment {
public:
  // Runs once, before any test; argc and argv are static because QGuiApplication requires them to
  // stay valid for its whole lifetime.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "lcl_graphics_tests";
    static char* argv[] = {name, nullptr};
    App = std::make_unique<QGuiApplication>(argc, argv);
  }
  // Destroys the application after the last test.
  void TearDown() override { App.reset(); }

private:
  std::unique_ptr<QGuiApplication> App;
};
// Registered during static initialisation, before the tests run; gtest takes ownership of the
// environment, and the variable exists only to force the call.
[[maybe_unused]] ::testing::Environment* const Gui =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A folder of the test's own, removed afterwards.
class TempDir {
public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place in the string's buffer and creates the folder,
    // so the name becomes unique only after the call.
    std::string pattern = (fs::temp_directory_path() / "tarvil-gfx-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Path = pattern;
  }
  // Removes the folder and everything a test left inside it, fifos and subfolders included.
  ~TempDir() { fs::remove_all(Path); }
  // Joins a name under the folder; a name with a slash gives a path inside a subfolder that need
  // not exist.
  std::string File(const std::string& Name) const { return (Path / Name).string(); }
  fs::path Path;
};

void WriteFile(const std::string& Path, const std::string& Bytes) {
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the next line reads it; binary mode keeps bytes unchanged.
  std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pixel as (R, G, B, A), unpremultiplied, for readable failures.
struct Rgba {
  int R, G, B, A;
  // Equal only when all four channels match.
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& Out, const Rgba& P) {
  return Out << "(" << P.R << ", " << P.G << ", " << P.B << ", " << P.A << ")";
}
Rgba PixelAt(const TBitmap& Bitmap, int X, int Y) {
  QColor p = Bitmap.Image().pixelColor(X, Y);
  return {p.red(), p.green(), p.blue(), p.alpha()};
}
Rgba Opaque(TColor Color) {
  // ColorToRGB resolves system colours; the result keeps red in the low byte, then green, then
  // blue, so RGBToColor(0x12, 0x34, 0x56) unpacks to (0x12, 0x34, 0x56, 255).
  TColor c = ColorToRGB(Color);
  return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255};
}

// Uses SetSize and FillRect, so the tests of those calls also rely on this helper.
TBitmap Filled(int Width, int Height, TColor Color) {
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  bitmap.Canvas().Brush().Color = Color;
  bitmap.Canvas().FillRect(Rect(0, 0, Width, Height));
  return bitmap;
}

// Sets pixels directly, so that the drawing calls under test are not used to build fixtures.
void Paint(TBitmap& Bitmap, const std::function<QRgb(int, int)>& Pixel) {
  // Every pixel is set from Pixel(x, y), alpha included, row by row.
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      Bitmap.Image().setPixelColor(x, y, QColor::fromRgba(Pixel(x, y)));
}

// --- a tiny BMP writer for the fixtures

void PutU16(std::string& Out, std::uint16_t V) {
  // Little-endian, as the BMP format stores its fields.
  Out += char(V & 0xFF);
  Out += char(V >> 8);
}
void PutU32(std::string& Out, std::uint32_t V) {
  for (int i = 0; i < 4; ++i) Out += char((V >> (8 * i)) & 0xFF);
}

// One BMP variant for MakeBmp: the depth, header size and pixel layout, and the picture's size in
// pixels.
struct BmpKind {
  const char* Name;
  int Bits;         // 24 or 32
  int HeaderSize;   // 40 (BITMAPINFOHEADER), 108 (V4) or 124 (V5)
  bool BitFields;   // BI_BITFIELDS with masks instead of BI_RGB
  bool TopDown;     // negative height: first row on top
  bool AlphaInFile; // the file's alpha bytes carry the alpha channel
  int Width;
  int Height;
};

// Pixel (x, y) of every BMP fixture: distinct colours, and for files with alpha a pattern of
// transparent, opaque and half-transparent pixels.
QRgb FixturePixel(int X, int Y, bool WithAlpha) {
  // For example, (2, 1) without alpha is (21, 22, 105); with alpha, (X + Y) % 3 picks clear for
  // (2, 1), opaque for (1, 0) and half-transparent magenta for (1, 1).
  int r = 10 * X + 1, g = 20 * Y + 2, b = 100 + X + 3 * Y;
  if (!WithAlpha) return qRgb(r, g, b);
  switch ((X + Y) % 3) {
  case 0:
    return qRgba(0, 0, 0, 0);
  case 1:
    return qRgba(r, g, b, 255);
  default:
    return qRgba(255, 0, 255, 128);
  }
}

std::string MakeBmp(const BmpKind& K) {
  // Each row is padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes, and (72 + 31) /
  // 32 * 4 gives 12; rows of 32 bits never need padding.
  const int stride = ((K.Width * K.Bits + 31) / 32) * 4;
  // Only a 40-byte header needs the three masks stored after it; V4 and V5 headers carry them
  // inside.
  const bool masksAfterHeader = K.BitFields && K.HeaderSize == 40;
  // The 14-byte file header plus the info header, plus the masks when stored after it: 54, 66, 122
  // or 138 bytes.
  const std::uint32_t offset = 14 + K.HeaderSize + (masksAfterHeader ? 12 : 0);
  const std::uint32_t imageSize = std::uint32_t(stride * K.Height);
  std::string out = "BM";
  PutU32(out, offset + imageSize);
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, std::uint32_t(K.HeaderSize));
  PutU32(out, std::uint32_t(K.Width));
  // A negative height marks a top-down file.
  PutU32(out, std::uint32_t(K.TopDown ? -K.Height : K.Height));
  PutU16(out, 1);
  PutU16(out, std::uint16_t(K.Bits));
  PutU32(out, K.BitFields ? 3 : 0);
  PutU32(out, imageSize);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  // V4 and V5 headers hold the four masks; the alpha mask is set only when the file's fourth byte
  // carries alpha.
  if (K.HeaderSize >= 108) {
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, K.AlphaInFile ? 0xFF000000 : 0);
    PutU32(out, 0x73524742);   // 'sRGB'
    out.append(36 + 12, '\0'); // end points and gamma, unused with sRGB
  }
  // Four more fields bring the 108-byte V4 layout to 124 bytes.
  if (K.HeaderSize == 124) {
    PutU32(out, 4); // rendering intent: images
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
  }
  if (masksAfterHeader) {
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
  }
  for (int row = 0; row < K.Height; ++row) {
    // Bottom-up files store the last row first: with Height 3, the first stored row is y 2.
    int y = K.TopDown ? row : K.Height - 1 - row;
    std::string line;
    for (int x = 0; x < K.Width; ++x) {
      QRgb p = FixturePixel(x, y, K.AlphaInFile);
      // Pixels are stored blue, green, red.
      line += char(qBlue(p));
      line += char(qGreen(p));
      line += char(qRed(p));
      // A BI_RGB file's fourth byte is unused; writers leave it 0, which must not mean clear.
      if (K.Bits == 32) line += char(K.AlphaInFile ? qAlpha(p) : 0);
    }
    // Zero bytes pad the row to the stride.
    line.resize(std::size_t(stride), '\0');
    out += line;
  }
  return out;
}

// --- colours and filling

TEST(ColourTest, SystemColoursFillWithTheirFixedShades) {
  // Each colour must both fill a bitmap and unpack through Opaque to the same fixed shade, so fill
  // and conversion agree.
  struct Case {
    TColor Color;
    Rgba Expected;
  } cases[] = {
      {clBtnFace, {212, 208, 200, 255}},
      {clWindow, {255, 255, 255, 255}},
      {clWindowText, {0, 0, 0, 255}},
      {clBlack, {0, 0, 0, 255}},
      {RGBToColor(0x12, 0x34, 0x56), {0x12, 0x34, 0x56, 255}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = Filled(2, 2, c.Color);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), c.Expected) << std::hex << c.Color;
    EXPECT_EQ(Opaque(c.Color), c.Expected) << std::hex << c.Color;
  }
  // A plain RGB colour passes through ColorToRGB unchanged.
  EXPECT_EQ(ColorToRGB(RGBToColor(0xB0, 0xB0, 0xB0)), 0xB0B0B0);
}

TEST(CanvasTest, FillRectIsClippedToTheBitmap) {
  struct Case {
    const char* Name;
    TRect R;
    // Left and Top inclusive, Right and Bottom exclusive, as the inside test below reads them;
    // Rect(0, 0, 0, 0) matches no pixel.
    TRect Expected; // the filled part; empty when nothing is filled
  } cases[] = {
      {"inside", Rect(2, 3, 5, 4), Rect(2, 3, 5, 4)},
      {"over the left and bottom edges", Rect(-5, 7, 4, 20), Rect(0, 7, 4, 10)},
      {"over every edge", Rect(-1, -1, 11, 11), Rect(0, 0, 10, 10)},
      {"outside", Rect(10, 0, 14, 5), Rect(0, 0, 0, 0)},
      {"inverted", Rect(6, 6, 2, 2), Rect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = Filled(10, 10, clWhite);
    bitmap.Canvas().Brush().Color = clRed;
    bitmap.Canvas().FillRect(c.R);
    // A fill never resizes the bitmap.
    ASSERT_EQ(bitmap.Width(), 10) << c.Name;
    ASSERT_EQ(bitmap.Height(), 10) << c.Name;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        bool inside = x >= c.Expected.Left && x < c.Expected.Right && y >= c.Expected.Top &&
                      y < c.Expected.Bottom;
        ASSERT_EQ(PixelAt(bitmap, x, y), Opaque(inside ? clRed : clWhite))
            << c.Name << " at " << x << ", " << y;
      }
  }
}

TEST(CanvasTest, ClearBrushFillsNothing) {
  TBitmap bitmap = Filled(4, 4, clWhite);
  bitmap.Canvas().Brush().Color = clRed;
  // With the clear style the brush colour is ignored and nothing is painted.
  bitmap.Canvas().Brush().Style = TBrushStyle::bsClear;
  bitmap.Canvas().FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(PixelAt(bitmap, 2, 2), Opaque(clWhite));
}

// --- bitmaps as values

TEST(BitmapTest, SetSizeKeepsPixelsAndAddsWhite) {
  // Growing 3 x 2 to 5 x 4 keeps the red pixels up to (2, 1) and makes the new column 3 and row 2
  // white; shrinking to 1 x 1 keeps the top-left pixel; a zero width leaves the bitmap empty.
  TBitmap bitmap = Filled(3, 2, clRed);
  bitmap.SetSize(5, 4);
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 4);
  EXPECT_EQ(PixelAt(bitmap, 2, 1), Opaque(clRed));
  EXPECT_EQ(PixelAt(bitmap, 3, 1), Opaque(clWhite));
  EXPECT_EQ(PixelAt(bitmap, 0, 2), Opaque(clWhite));
  bitmap.SetSize(1, 1);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), Opaque(clRed));
  bitmap.SetSize(0, 7);
  EXPECT_TRUE(bitmap.Empty());
}

TEST(BitmapTest, ACopyIsAValueOfItsOwn) {
  // Copy construction and assignment each give independent pixels: painting the copy black and the
  // original's corner white must leave the assigned bitmap red.
  TBitmap original = Filled(4, 4, clRed);
  TBitmap copy = original;
  copy.Canvas().Brush().Color = clBlack;
  copy.Canvas().FillRect(Rect(0, 0, 4, 4));
  TBitmap assigned;
  assigned = original;
  original.Canvas().Brush().Color = clWhite;
  original.Canvas().FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(PixelAt(copy, 0, 0), Opaque(clBlack));
  EXPECT_EQ(PixelAt(assigned, 0, 0), Opaque(clRed));
  EXPECT_EQ(PixelAt(original, 3, 3), Opaque(clRed));
  EXPECT_EQ(PixelAt(original, 0, 0), Opaque(clWhite));
}

// Every call that changes the pixels must run OnChange exactly once, and the handler must survive
// the change, assignment from a bitmap without a handler included.
TEST(BitmapTest, EveryChangeOfThePixelsRunsOnChange) {
  TempDir dir;
  WriteFile(dir.File("a.bmp"), MakeBmp({"24", 24, 40, false, false, false, 3, 3}));
  TBitmap other = Filled(3, 3, clRed);
  // A list of 3 x 3 images fed from the 3 x 3 red bitmap, so image 0 exists for the two image list
  // cases.
  TImageList list(3, 3);
  list.AddStrip(other);
  struct Case {
    const char* Name;
    std::function<void(TBitmap&)> Change;
  } cases[] = {
      {"SetSize", [](TBitmap& B) { B.SetSize(9, 9); }},
      {"FillRect", [](TBitmap& B) { B.Canvas().FillRect(Rect(0, 0, 2, 2)); }},
      {"CopyRect",
       [&](TBitmap& B) {
         B.Canvas().CopyRect(Rect(0, 0, 2, 2), other.Canvas(), Rect(0, 0, 2, 2));
       }},
      {"TextOut", [](TBitmap& B) { B.Canvas().TextOut(0, 0, "x"); }},
      {"Draw", [&](TBitmap& B) { B.Canvas().Draw(1, 1, other); }},
      {"LoadFromFile", [&](TBitmap& B) { B.LoadFromFile(dir.File("a.bmp")); }},
      {"assignment", [&](TBitmap& B) { B = other; }},
      {"image list copy", [&](TBitmap& B) { list.GetBitmap(0, B); }},
      {"image list draw", [&](TBitmap& B) { list.Draw(B.Canvas(), 0, 0, 0); }},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = Filled(5, 5, clWhite);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    c.Change(bitmap);
    EXPECT_EQ(changes, 1) << c.Name;
    ASSERT_TRUE(bitmap.OnChange) << c.Name;
  }
}

// --- BMP files

TEST(BmpTest, CommonKindsLoadToTheirPixels) {
  // Fields follow BmpKind: bits, header size, bitfields, top-down, alpha, width, height. Width 3
  // at 24 bits pads rows to 12 bytes; width 4 fills 12 bytes exactly.
  const BmpKind kinds[] = {
      {"24-bit bottom-up, rows padded", 24, 40, false, false, false, 3, 2},
      {"24-bit top-down", 24, 40, false, true, false, 5, 3},
      {"24-bit bottom-up, no padding", 24, 40, false, false, false, 4, 4},
      {"32-bit BI_RGB, fourth byte unused", 32, 40, false, false, false, 3, 3},
      {"32-bit BI_RGB top-down", 32, 40, false, true, false, 2, 3},
      {"32-bit BI_BITFIELDS without alpha mask", 32, 40, true, false, false, 3, 2},
      {"32-bit V5 BI_BITFIELDS with alpha", 32, 124, true, false, true, 4, 3},
      {"32-bit V4 BI_BITFIELDS with alpha, top-down", 32, 108, true, true, true, 3, 4},
      // Larger than the first bytes that hold the header: read from the file row by row.
      {"large 24-bit bottom-up, rows padded", 24, 40, false, false, false, 901, 12},
      {"large 24-bit top-down", 24, 40, false, true, false, 700, 5},
      {"large 32-bit BI_RGB bottom-up", 32, 40, false, false, false, 600, 4},
      {"large 32-bit BI_RGB top-down", 32, 40, false, true, false, 300, 9},
  };
  TempDir dir;
  for (const BmpKind& k : kinds) {
    std::string path = dir.File("picture.dib");
    WriteFile(path, MakeBmp(k));
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    ASSERT_EQ(bitmap.Width(), k.Width) << k.Name;
    ASSERT_EQ(bitmap.Height(), k.Height) << k.Name;
    for (int y = 0; y < k.Height; ++y)
      for (int x = 0; x < k.Width; ++x) {
        QRgb want = FixturePixel(x, y, k.AlphaInFile);
        Rgba got = PixelAt(bitmap, x, y);
        // Alpha is compared first; opaque pixels must match exactly, clear pixels' colour is not
        // compared, and only red is compared within 2 for the half-transparent ones.
        ASSERT_EQ(got.A, qAlpha(want)) << k.Name << " at " << x << ", " << y;
        if (got.A == 255) {
          ASSERT_EQ(got, (Rgba{qRed(want), qGreen(want), qBlue(want), 255}))
              << k.Name << " at " << x << ", " << y;
        } else if (got.A > 0) { // half-transparent pixels are stored premultiplied
          ASSERT_NEAR(got.R, qRed(want), 2) << k.Name << " at " << x << ", " << y;
        }
      }
    // The same bytes from memory, as embedded pictures are loaded.
    TBitmap fromBytes;
    fromBytes.LoadFromBytes(MakeBmp(k));
    // Loading the same bytes from memory must give an identical image.
    EXPECT_EQ(fromBytes.Image(), bitmap.Image()) << k.Name;
  }
}

// A true-colour file read row by row that ends inside its rows is refused, naming the file,
// and the bitmap keeps its picture.
TEST(BmpTest, ALargeTrueColourFileCutInsideItsRowsIsRefused) {
  for (bool TopDown : {false, true}) {
    // 901 pixels of 3 bytes pad to 2704 bytes a row, so the 12 rows and the 54-byte header make
    // 32502 bytes; dropping the last 10 bytes cuts the last stored row.
    const std::string bytes = MakeBmp({"large", 24, 40, false, TopDown, false, 901, 12});
    ASSERT_GT(bytes.size(), 8192u);
    TempDir dir;
    const std::string path = dir.File("large.dib");
    WriteFile(path, bytes.substr(0, bytes.size() - 10));
    // A 2 x 2 red picture that a refused load must leave as it is.
    TBitmap bitmap = Filled(2, 2, clRed);
    try {
      bitmap.LoadFromFile(path);
      ADD_FAILURE() << "a file cut short loaded, top-down " << TopDown;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is cut short: \"" + path + "\"");
    }
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), (Rgba{255, 0, 0, 255}));
  }
}

// A BMP file of a 40-byte header with Pixels as its data, and a colour table of Colours
// (B, G, R, 0) for up to 8 bits, or the masks of a BI_BITFIELDS file after the header.
std::string RawBmp(int Width, int Height, int Bits, std::uint32_t Compression,
                   const std::string& Pixels, int Colours = 0,
                   std::vector<std::uint32_t> Masks = {}) {
  std::string table;
  // Entry i is written as 0x000A0000 + 0x101 * i, for example 0x000A0303 for i 3, stored as blue
  // 3, green 3, red 0x0A, 0.
  for (int i = 0; i < Colours; ++i) PutU32(table, std::uint32_t(0x000A0000 + 0x101 * i));
  for (std::uint32_t mask : Masks) PutU32(table, mask);
  const std::uint32_t offset = 14 + 40 + std::uint32_t(table.size());
  std::string out = "BM";
  PutU32(out, offset + std::uint32_t(Pixels.size()));
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, 40);
  PutU32(out, std::uint32_t(Width));
  // The height goes in as given, so a negative value makes a top-down file.
  PutU32(out, std::uint32_t(Height));
  PutU16(out, 1);
  PutU16(out, std::uint16_t(Bits));
  PutU32(out, Compression);
  PutU32(out, std::uint32_t(Pixels.size()));
  PutU32(out, 2835);
  PutU32(out, 2835);
  // The number of table entries, or 0 when there is none.
  PutU32(out, std::uint32_t(Colours));
  PutU32(out, 0);
  return out + table + Pixels;
}
// Colour i of RawBmp's table.
Rgba TableColour(int I) {
  return {0x0A, I, I, 255};
}
std::string Bytes(std::initializer_list<int> Values) {
  std::string out;
  for (int v : Values) out += char(v);
  return out;
}

// A bitmap loaded from a file "picture.dib" of Dir that holds Bytes.
TBitmap Loaded(const TempDir& Dir, const std::string& Bytes) {
  std::string path = Dir.File("picture.dib");
  WriteFile(path, Bytes);
  TBitmap bitmap;
  bitmap.LoadFromFile(path);
  return bitmap;
}

// The message of the error loading Bytes from a file raises, empty when it loads.
std::string LoadError(const TempDir& Dir, const std::string& Bytes) {
  try {
    Loaded(Dir, Bytes);
  } catch (const EInvalidGraphic& e) {
    return e.Message();
  }
  return {};
}

TEST(BmpTest, BytesThatAreNoBmpRaiseInvalidGraphicAndKeepTheBitmap) {
  const std::string good = MakeBmp({"24", 24, 40, false, false, false, 8, 8});
  TBitmap png = Filled(4, 4, clRed);
  TempDir dir;
  png.SaveToPngFile(dir.File("a.png"));
  // Patches the width and height fields, which start at bytes 18 and 22: after the 14-byte file
  // header and the 4-byte header size.
  auto withSize = [&](std::int32_t Width, std::int32_t Height) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) {
      bytes[18 + i] = char((std::uint32_t(Width) >> (8 * i)) & 0xFF);
      bytes[22 + i] = char((std::uint32_t(Height) >> (8 * i)) & 0xFF);
    }
    return bytes;
  };
  const std::string notABitmap = "Not a bitmap image";
  const std::string cutShort = "Bitmap image is cut short";
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Message;
  } cases[] = {
      {"empty file", "", notABitmap},
      {"text", "hello, world\n", notABitmap},
      {"a PNG file", ReadFile(dir.File("a.png")), notABitmap},
      {"a header of no known size", good.substr(0, 14) + std::string(40, '\0'), notABitmap},
      {"cut inside the header", good.substr(0, 30), cutShort},
      {"cut inside the pixels", good.substr(0, good.size() / 2), cutShort},
      {"data beyond the end", good.substr(0, 10) + Bytes({0xFF, 0xFF, 0xFF, 0}) + good.substr(14),
       cutShort},
      {"no width", withSize(0, 8), "Bitmap image has an impossible size (0 x 8)"},
      {"a negative width", withSize(-8, 8), "Bitmap image has an impossible size (-8 x 8)"},
      {"no height", withSize(8, 0), "Bitmap image has an impossible size (8 x 0)"},
      {"more pixels than memory allows", withSize(1 << 16, 1 << 16),
       "Bitmap image has an impossible size (65536 x 65536)"},
      {"2 bits", RawBmp(4, 1, 2, 0, "\x1B\0\0\0"),
       "Bitmap image of a kind that is not read (2 bits, compression 0)"},
      {"a JPEG inside", RawBmp(4, 1, 24, 4, "\xFF\xD8\xFF"),
       "Bitmap image of a kind that is not read (24 bits, compression 4)"},
      {"run-length data stored top-down", RawBmp(4, -2, 8, 1, Bytes({0, 1}), 2),
       "Bitmap image of a kind that is not read (8 bits, compression 1)"},
  };
  for (const Case& c : cases) {
    std::string path = dir.File("bad.dib");
    WriteFile(path, c.Bytes);
    // Every refused load must keep the 2 x 2 red picture and must not run OnChange.
    TBitmap bitmap = Filled(2, 2, clRed);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    try {
      bitmap.LoadFromFile(path);
      ADD_FAILURE() << c.Name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.Message + ": \"" + path + "\"") << c.Name;
    }
    EXPECT_EQ(bitmap.Width(), 2) << c.Name;
    EXPECT_EQ(PixelAt(bitmap, 1, 1), Opaque(clRed)) << c.Name;
    EXPECT_EQ(changes, 0) << c.Name;
  }
  TBitmap bitmap;
  // Bytes from memory are refused the same way: a GIF signature, and a PNG missing its last 30
  // bytes; the empty bitmap stays empty.
  EXPECT_THROW(bitmap.LoadFromBytes("GIF89a"), EInvalidGraphic);
  std::string pngBytes = ReadFile(dir.File("a.png"));
  EXPECT_THROW(bitmap.LoadFromBytes(pngBytes.substr(0, pngBytes.size() - 30)), EInvalidGraphic);
  EXPECT_TRUE(bitmap.Empty());
}

// Rows of a 4 x 3 picture, bottom row first, in RLE8: a run, literal pixels, a jump.
const std::string Rle8Rows = Bytes({4, 1,             // bottom row: four of colour 1
                                    0, 0,             // end of line
                                    0, 3, 2, 3, 4, 0, // literal 2, 3, 4 and a pad byte
                                    1, 5,             // one of colour 5
                                    0, 0,             // end of line
                                    0, 2, 2, 0,       // jump two pixels right
                                    2, 6});           // two of colour 6

TEST(BmpTest, PicturesWithAColourTableLoadTheirPixels) {
  TempDir dir;
  struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<std::vector<int>> Rows; // table colours, top row first
  } cases[] = {
      {"RLE8 with an end mark",
       RawBmp(4, 3, 8, 1, Rle8Rows + Bytes({0, 1}), 7),
       {{0, 0, 6, 6}, {2, 3, 4, 5}, {1, 1, 1, 1}}},
      {"RLE8 whose data end with the last row full",
       RawBmp(4, 3, 8, 1, Rle8Rows, 7),
       {{0, 0, 6, 6}, {2, 3, 4, 5}, {1, 1, 1, 1}}},
      {"RLE8 ended early by its end mark: the rest is colour 0",
       RawBmp(4, 3, 8, 1, Bytes({2, 3, 0, 1}), 4),
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {3, 3, 0, 0}}},
      {"RLE4: runs alternate two colours, literals hold two pixels a byte",
       RawBmp(5, 2, 4, 2, Bytes({5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}), 8),
       {{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}},
      {"8 bits uncompressed, rows padded",
       RawBmp(3, 2, 8, 0, Bytes({1, 2, 3, 0, 4, 5, 6, 0}), 7),
       {{4, 5, 6}, {1, 2, 3}}},
      {"4 bits uncompressed", RawBmp(3, 1, 4, 0, Bytes({0x12, 0x30, 0, 0}), 4), {{1, 2, 3}}},
      {"1 bit uncompressed", RawBmp(3, 1, 1, 0, Bytes({0xA0, 0, 0, 0}), 2), {{1, 0, 1}}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = Loaded(dir, c.Bytes);
    ASSERT_EQ(bitmap.Height(), int(c.Rows.size())) << c.Name;
    ASSERT_EQ(bitmap.Width(), int(c.Rows[0].size())) << c.Name;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        EXPECT_EQ(PixelAt(bitmap, x, y), TableColour(c.Rows[std::size_t(y)][std::size_t(x)]))
            << c.Name << " at " << x << ", " << y;
  }
}

TEST(BmpTest, RunLengthPicturesWhoseDataEndEarlyAreRefused) {
  TempDir dir;
  const std::string complete = Rle8Rows + Bytes({0, 1});
  // Every cut that leaves a row unfinished: in a run, in literal pixels, in a jump, and a
  // stream that stops after the first row.
  for (std::size_t length : {0u, 1u, 4u, 7u, 8u, 12u, 15u, 17u}) {
    SCOPED_TRACE(length);
    std::string error = LoadError(dir, RawBmp(4, 3, 8, 1, complete.substr(0, length), 7));
    EXPECT_EQ(error, "Bitmap image is cut short: \"" + dir.File("picture.dib") + "\"");
  }
  // The literal 0, 5 needs three bytes of nibbles but finds only 0x34.
  EXPECT_EQ(LoadError(dir, RawBmp(5, 2, 4, 2, Bytes({5, 0x12, 0, 0, 0, 5, 0x34}), 8)),
            "Bitmap image is cut short: \"" + dir.File("picture.dib") + "\"");
  // The same stream uncut loads without error.
  EXPECT_EQ(LoadError(dir, RawBmp(4, 3, 8, 1, complete, 7)), "");
}

TEST(BmpTest, SixteenBitPicturesScaleTheirChannelsToEightBits) {
  TempDir dir;
  auto pixels = [](std::initializer_list<std::uint16_t> Values) {
    std::string out;
    for (std::uint16_t v : Values) PutU16(out, v);
    return out;
  };
  struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<Rgba> Row;
  } cases[] = {
      {"5-5-5 without masks",
       RawBmp(4, 1, 16, 0, pixels({0x7FFF, 0x0000, 0x7C00, 0x4210})),
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}, {132, 132, 132, 255}}},
      {"5-6-5 by its masks",
       RawBmp(4, 1, 16, 3, pixels({0xFFFF, 0x07E0, 0x0020, 0x001F}), 0, {0xF800, 0x07E0, 0x001F}),
       {{255, 255, 255, 255}, {0, 255, 0, 255}, {0, 4, 0, 255}, {0, 0, 255, 255}}},
      {"4-4-4-4 with alpha",
       RawBmp(2, 1, 16, 6, pixels({0xFFFF, 0x0F00}), 0, {0x0F00, 0x00F0, 0x000F, 0xF000}),
       {{255, 255, 255, 255}, {255, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap = Loaded(dir, c.Bytes);
    ASSERT_EQ(bitmap.Width(), int(c.Row.size())) << c.Name;
    for (int x = 0; x < bitmap.Width(); ++x) {
      Rgba got = PixelAt(bitmap, x, 0);
      if (c.Row[std::size_t(x)].A == 0)
        EXPECT_EQ(got.A, 0) << c.Name << " at " << x; // no colour is kept where nothing shows
      else
        EXPECT_EQ(got, c.Row[std::size_t(x)]) << c.Name << " at " << x;
    }
  }
  // Rows of 16 bits are padded to four bytes, and a cut row is refused as for other kinds.
  const std::string two = RawBmp(3, 2, 16, 0, pixels({0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0, 0, 0}));
  TBitmap bitmap;
  bitmap.LoadFromBytes(two);
  EXPECT_EQ(PixelAt(bitmap, 2, 1), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(bitmap, 0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(LoadError(dir, two.substr(0, two.size() - 2)),
            "Bitmap image is cut short: \"" + dir.File("picture.dib") + "\"");
}

TEST(BmpTest, AMissingFileRaisesOpenErrorNamingIt) {
  TempDir dir;
  // The folder iconcache does not exist, so the open fails.
  std::string path = dir.File("iconcache/iconlib.dib");
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile(path);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + path + "\"");
  }
  // A folder is refused as a file that cannot be opened.
  EXPECT_THROW(bitmap.LoadFromFile(dir.Path.string()), EFOpenError); // a folder
  // A FIFO is refused at once (the file readers' own tests guard against waiting on one).
  std::string fifo = dir.File("iconlib.dib");
  // Opening a FIFO for reading would wait for a writer, so the loader must refuse it as not a
  // regular file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  try {
    bitmap.LoadFromFile(fifo);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + fifo + "\": not a regular file");
  }
}

// --- PNG files

TEST(PngTest, SavedAtDeflateLevelNineAndReadBackExactly) {
  TempDir dir;
  // The picture of a team build has this size; with a full zlib window the header is 78 DA.
  TBitmap picture;
  picture.SetSize(240, 223);
  // Clear squares where (x / 16 + y / 16) % 5 is 0, half-transparent white on every seventh
  // diagonal and opaque colours elsewhere, so a lossless round trip is checked on all three kinds
  // of alpha.
  Paint(picture, [](int x, int y) {
    if ((x / 16 + y / 16) % 5 == 0) return qRgba(0, 0, 0, 0);
    if ((x + y) % 7 == 0) return qRgba(255, 255, 255, 128);
    return qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x * y) & 0xFF);
  });
  std::string path = dir.File("trvlscrn.png");
  // A file already at the path must be overwritten by the save.
  WriteFile(path, "an older file that is overwritten");
  picture.SaveToPngFile(path);
  std::string png = ReadFile(path);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The first two bytes of the image data, compared as the zlib header.
  EXPECT_EQ(IdatStart(png), "\x78\xDA");

  TBitmap back;
  back.LoadFromBytes(png);
  EXPECT_EQ(back.Image(), picture.Image());
  // Only the saved picture may be left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1)
      << "no temporary file stays beside the picture";
}

TEST(PngTest, SmallPicturesStillSayLevelNine) {
  // libpng narrows the zlib window of small images, which changes both header bytes; the
  // compression level field (the top two bits of the second byte) must still say 3.
  TempDir dir;
  TBitmap icon = Filled(16, 16, RGBToColor(10, 200, 30));
  icon.SaveToPngFile(dir.File("icon.png"));
  std::string start = IdatStart(ReadFile(dir.File("icon.png")));
  ASSERT_EQ(start.size(), 2u);
  auto cmf = std::uint8_t(start[0]), flg = std::uint8_t(start[1]);
  EXPECT_EQ(cmf & 0x0F, 8) << "deflate";
  EXPECT_EQ(flg >> 6, 3) << "level 9";
  // CMF and FLG together must be a multiple of 31, as zlib demands: 0x78DA is 30938, which is 31 x
  // 998.
  EXPECT_EQ((cmf * 256 + flg) % 31, 0);
}

TEST(PngTest, AFileThatCannotBeCreatedRaisesCreateError) {
  TempDir dir;
  std::string path = dir.File("missing/trvlscrn.png");
  TBitmap picture = Filled(4, 4, clWhite);
  try {
    picture.SaveToPngFile(path);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + path + "\"");
  }
  // A failed save must not create the missing folder.
  EXPECT_FALSE(fs::exists(dir.Path / "missing"));
}

TEST(PngTest, ANewFileGetsANameOfItsOwnAndLeavesOthersAlone) {
  TempDir dir;
  WriteFile(dir.File("trvlscrn.png"), "someone else's file");
  TBitmap picture = Filled(240, 223, RGBToColor(0xB0, 0xB0, 0xB0));
  picture.Canvas().Brush().Color = clRed;
  picture.Canvas().FillRect(Rect(30, 40, 60, 90));
  // Another file already has the name trvlscrn.png, so the save must pick a new path in the same
  // folder and leave that file's bytes untouched.
  std::string path = picture.SaveToNewPngFile(dir.Path.string(), "trvlscrn", ".png");
  EXPECT_EQ(fs::path(path).parent_path(), dir.Path);
  EXPECT_NE(path, dir.File("trvlscrn.png"));
  std::string png = ReadFile(path);
  EXPECT_EQ(IdatStart(png), "\x78\xDA");
  TBitmap back;
  back.LoadFromBytes(png);
  EXPECT_EQ(back.Image(), picture.Image());
  EXPECT_EQ(ReadFile(dir.File("trvlscrn.png")), "someone else's file");
}

TEST(CanvasTest, PixelsReadsColoursAndNothingOutside) {
  TBitmap bitmap = Filled(4, 3, RGBToColor(10, 20, 30));
  bitmap.Canvas().Brush().Color = clBtnFace;
  bitmap.Canvas().FillRect(Rect(3, 2, 4, 3));
  TCanvas& canvas = bitmap.Canvas();
  EXPECT_EQ(canvas.Pixels(0, 0), RGBToColor(10, 20, 30));
  EXPECT_EQ(canvas.Pixels(3, 2), ColorToRGB(clBtnFace));
  // One step past each edge of the 4 x 3 bitmap gives clNone, and so does any pixel of an empty
  // bitmap.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}})
    EXPECT_EQ(canvas.Pixels(x, y), clNone) << x << "," << y;
  EXPECT_EQ(TBitmap().Canvas().Pixels(0, 0), clNone);
}

// --- copying between canvases

TEST(CanvasTest, CopyRectTakesOneCellOfAStripUnscaled) {
  constexpr int Cells = 6;
  TBitmap strip;
  strip.SetSize(24 * Cells, 24);
  // Red encodes the cell, green the column within the cell and blue the row, so a copy from the
  // wrong cell or offset shows.
  Paint(strip, [](int x, int y) { return qRgb(x / 24 * 40, x % 24 * 10, y * 10); });
  struct Case {
    int Cell;
    int X, Y;
  } cases[] = {{0, 0, 0}, {3, 26, 52}, {Cells - 1, 182, 182}, {2, 200, 190}};
  for (const Case& c : cases) {
    TBitmap grid = Filled(206, 206, clBtnFace);
    int k = c.Cell;
    grid.Canvas().CopyRect(Rect(c.X, c.Y, c.X + 24, c.Y + 24), strip.Canvas(),
                           Rect(24 * k, 0, 24 * k + 24, 24));
    ASSERT_EQ(grid.Width(), 206);
    for (int y = 0; y < 206; ++y)
      for (int x = 0; x < 206; ++x) {
        bool inCell = x >= c.X && x < c.X + 24 && y >= c.Y && y < c.Y + 24;
        // Inside the cell, the strip pixel at the same offset; elsewhere, the untouched face
        // colour.
        Rgba want = inCell ? PixelAt(strip, 24 * k + x - c.X, y - c.Y) : Opaque(clBtnFace);
        ASSERT_EQ(PixelAt(grid, x, y), want) << "cell " << k << " at " << x << ", " << y;
      }
  }
}

// A cell copied out of a true-colour file that is still on disk is the cell that a copy out of
// the same picture in memory gives, wherever the cell lies: inside, across an edge or outside
// (transparent there). The cells are drawn onto a white canvas so that transparency shows.
TEST(CanvasTest, CopyRectFromAFileOnDiskEqualsACopyFromMemory) {
  const BmpKind kinds[] = {
      {"24-bit bottom-up, a strip of cells", 24, 40, false, false, false, 24, 700},
      {"24-bit top-down, rows padded", 24, 40, false, true, false, 23, 300},
      {"32-bit bottom-up, wider than a piece of rows", 32, 40, false, false, false, 17000, 3},
  };
  // Cells inside, across the top-left edge at (-6, -4), across the bottom and right of the narrow
  // pictures at (10, 690), across the right of the wide one at 16990, and outside all three at
  // (40, 900).
  const TRect cells[] = {Rect(0, 0, 24, 24),    Rect(0, 240, 24, 264),  Rect(5, 1, 20, 299),
                         Rect(-6, -4, 18, 20),  Rect(10, 690, 34, 714), Rect(16990, 0, 17010, 3),
                         Rect(40, 900, 64, 924)};
  TempDir dir;
  for (const BmpKind& k : kinds) {
    const std::string path = dir.File("library.dib");
    WriteFile(path, MakeBmp(k));
    TBitmap onDisk;
    onDisk.LoadFromFile(path);
    TBitmap inMemory;
    inMemory.LoadFromBytes(MakeBmp(k));
    for (const TRect& cell : cells) {
      // White destinations, so that transparent parts of a cell show as white in both.
      TBitmap fromDisk = Filled(cell.Width(), cell.Height(), clWhite);
      TBitmap fromMemory = Filled(cell.Width(), cell.Height(), clWhite);
      const TRect all = Rect(0, 0, cell.Width(), cell.Height());
      fromDisk.Canvas().CopyRect(all, onDisk.Canvas(), cell);
      fromMemory.Canvas().CopyRect(all, inMemory.Canvas(), cell);
      EXPECT_EQ(fromDisk.Image(), fromMemory.Image())
          << k.Name << ", cell at " << cell.Left << ", " << cell.Top;
    }
    // Reading every pixel afterwards gives the whole picture.
    EXPECT_EQ(onDisk.Image(), inMemory.Image()) << k.Name;
  }
}

// A file cut short after its picture was loaded: copying from it raises the error that names
// the file and leaves the canvas as it was.
TEST(CanvasTest, CopyRectFromAFileCutShortSinceItWasLoadedRaisesTheError) {
  TempDir dir;
  const std::string path = dir.File("library.dib");
  const std::string bytes = MakeBmp({"strip", 24, 40, false, false, false, 24, 240});
  WriteFile(path, bytes);
  TBitmap library;
  library.LoadFromFile(path);
  // The file is rewritten to 200 bytes after the load, so the copy below reads from a file now cut
  // short.
  WriteFile(path, bytes.substr(0, 200));
  TBitmap grid = Filled(24, 24, clBtnFace);
  try {
    grid.Canvas().CopyRect(Rect(0, 0, 24, 24), library.Canvas(), Rect(0, 0, 24, 24));
    ADD_FAILURE() << "a cell was copied out of a file cut short";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is cut short: \"" + path + "\"");
  }
  // The destination keeps its colour and the source keeps its size after the error.
  EXPECT_EQ(PixelAt(grid, 12, 12), Opaque(clBtnFace));
  EXPECT_EQ(library.Width(), 24);
  EXPECT_EQ(library.Height(), 240);
}

// --- image lists

// Three 16 x 16 images: a disc in colour k, clear corners, a half-transparent rim.
TBitmap ProfessionStrip() {
  TBitmap strip;
  strip.SetSize(48, 16);
  Paint(strip, [](int x, int y) {
    // d2 above 64 is clear, 50 to 64 is the half-transparent blue rim, and the rest is disc colour
    // k: (40, 200, 30), (120, 140, 30) or (200, 80, 30).
    int k = x / 16, dx = x % 16 - 8, dy = y - 8, d2 = dx * dx + dy * dy;
    if (d2 > 64) return qRgba(0, 0, 0, 0);
    if (d2 > 49) return qRgba(0, 0, 255, 128);
    return qRgb(80 * k + 40, 200 - 60 * k, 30);
  });
  return strip;
}

TEST(ImageListTest, GetBitmapCopiesOneImageWithItsAlpha) {
  TImageList list(16, 16);
  TBitmap strip = ProfessionStrip();
  list.AddStrip(strip);
  // Six images; image i is cell i % 3 of the strip.
  list.AddStrip(strip); // a second strip appends
  ASSERT_EQ(list.Count(), 6);
  // Starts 32 x 32 red, so GetBitmap must resize it and replace every pixel, alpha included.
  TBitmap scratch = Filled(32, 32, clRed);
  for (int i : {0, 2, 4}) {
    list.GetBitmap(i, scratch);
    ASSERT_EQ(scratch.Width(), 16);
    ASSERT_EQ(scratch.Height(), 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(PixelAt(scratch, x, y), PixelAt(strip, 16 * (i % 3) + x, y))
            << "image " << i << " at " << x << ", " << y;
  }
  EXPECT_EQ(PixelAt(scratch, 0, 0).A, 0) << "the corners stay clear";
  // Index 6 is one past the last image and -1 is below the first; both throw.
  EXPECT_THROW(list.GetBitmap(6, scratch), Exception);
  EXPECT_THROW(list.GetBitmap(-1, scratch), Exception);
}

TEST(ImageListTest, DrawingBlendsTheAlphaOntoTheCanvas) {
  TImageList list(16, 16);
  TBitmap strip = ProfessionStrip();
  list.AddStrip(strip);
  TBitmap viaScratch = Filled(40, 40, clWhite);
  TBitmap direct = Filled(40, 40, clWhite);
  TBitmap scratch;
  list.GetBitmap(1, scratch);
  viaScratch.Canvas().Draw(10, 8, scratch);
  // Drawing the list image straight onto the canvas must give the same pixels as drawing its
  // copied bitmap.
  list.Draw(direct.Canvas(), 10, 8, 1);
  for (TBitmap* picture : {&viaScratch, &direct}) {
    EXPECT_EQ(PixelAt(*picture, 10, 8), Opaque(clWhite)) << "a clear corner";
    EXPECT_EQ(PixelAt(*picture, 18, 16), PixelAt(strip, 16 + 8, 8)) << "the opaque middle";
    Rgba rim = PixelAt(*picture, 18, 8); // dx 0, dy -8: on the half-transparent rim
    // Alpha 128 of pure blue over white keeps about 255 x 127 / 255, so 127 for red.
    EXPECT_NEAR(rim.R, 127, 2);
    EXPECT_EQ(rim.B, 255);
    EXPECT_EQ(rim.A, 255);
    // x 9 is one column left of the image drawn at x 10.
    EXPECT_EQ(PixelAt(*picture, 9, 16), Opaque(clWhite)) << "left of the image";
  }
  EXPECT_EQ(viaScratch.Image(), direct.Image());
}

TEST(ImageListTest, ADisabledImageIsDrawnGrey) {
  TImageList list(16, 16);
  list.AddStrip(ProfessionStrip());
  TBitmap canvas = Filled(16, 16, clRed);
  // The last argument false draws the image disabled; its middle must have equal channels.
  list.Draw(canvas.Canvas(), 0, 0, 2, false);
  Rgba middle = PixelAt(canvas, 8, 8);
  EXPECT_EQ(middle.R, middle.G);
  EXPECT_EQ(middle.G, middle.B);
  EXPECT_EQ(PixelAt(canvas, 0, 0), Opaque(clRed)) << "clear corners stay clear";
}

// --- text

// The box around every pixel that differs from the background, or an empty rectangle.
TRect InkBox(const TBitmap& Bitmap, const Rgba& Background) {
  // Starts inverted (Left at the width, Right at 0), so with no ink the box stays empty.
  TRect box{Bitmap.Width(), Bitmap.Height(), 0, 0};
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (!(PixelAt(Bitmap, x, y) == Background)) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST(TextTest, TextOutInksInTheFontColourInsideItsBox) {
  const std::string caption = "Tarvil (Windows Mobile)";
  TBitmap picture = Filled(240, 30, clWhite);
  TCanvas& canvas = picture.Canvas();
  canvas.Font().Color = RGBToColor(0xB0, 0xB0, 0xB0);
  canvas.Font().Height = -9;
  canvas.Font().Bold = true;
  canvas.TextOut(2, 11, caption);
  TRect ink = InkBox(picture, Opaque(clWhite));
  int width = canvas.TextWidth(caption), height = canvas.TextHeight(caption);
  EXPECT_GE(ink.Left, 2);
  EXPECT_GE(ink.Top, 11);
  EXPECT_LE(ink.Right, 2 + width);
  EXPECT_LE(ink.Bottom, 11 + height);
  // The ink must fall inside the box measured by TextWidth and TextHeight from the text origin,
  // and span nearly all of its width.
  EXPECT_GT(ink.Width(), width - 4);
  int fontColoured = 0, darker = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 240; ++x) {
      Rgba p = PixelAt(picture, x, y);
      if (p == Rgba{0xB0, 0xB0, 0xB0, 255}) ++fontColoured;
      // Anti-aliasing may only blend toward white, so no channel may go below 0xB0, while more
      // than 40 pixels carry the exact font colour.
      if (p.R < 0xB0 || p.G < 0xB0 || p.B < 0xB0) ++darker;
    }
  EXPECT_GT(fontColoured, 40);
  EXPECT_EQ(darker, 0) << "no ink beyond the font colour";
}

TEST(TextTest, HeightIsTheCharacterHeightInPixels) {
  struct Case {
    int Height;
    int Low, High; // the ink of "Tg" from the top of the T to the bottom of the g
  } cases[] = {{-9, 8, 10}, {9, 8, 10}, {-18, 16, 19}, {0, 10, 12}};
  for (const Case& c : cases) {
    TBitmap picture = Filled(60, 40, clWhite);
    picture.Canvas().Font().Height = c.Height;
    picture.Canvas().TextOut(3, 3, "Tg");
    TRect ink = InkBox(picture, Opaque(clWhite));
    EXPECT_GE(ink.Height(), c.Low) << "height " << c.Height;
    EXPECT_LE(ink.Height(), c.High) << "height " << c.Height;
    // Thin strokes are anti-aliased, so the default black shows as the darkest ink.
    int darkest = 255;
    for (int y = ink.Top; y < ink.Bottom; ++y)
      for (int x = ink.Left; x < ink.Right; ++x) {
        Rgba p = PixelAt(picture, x, y);
        // The darkest pixel is the one whose brightest channel is lowest.
        darkest = std::min({darkest, std::max({p.R, p.G, p.B})});
      }
    EXPECT_LT(darkest, 64) << "the default colour is the window text, at height " << c.Height;
  }
  TBitmap picture;
  picture.Canvas().Font().Height = -9;
  // Widths are measured on an empty bitmap; bold must be wider than plain.
  int plain = picture.Canvas().TextWidth("Fertigkeiten");
  picture.Canvas().Font().Bold = true;
  EXPECT_GT(picture.Canvas().TextWidth("Fertigkeiten"), plain);
}

} // namespace
