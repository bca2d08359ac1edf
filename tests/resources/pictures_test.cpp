// The pictures compiled into the program: profession image lists, splash, program icon and
// the about window's picture.
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <vector>

namespace {

// Qt picks the format from the data itself, and a failed decode gives a null image.
QImage Decode(std::string_view Bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(Bytes.data()), int(Bytes.size()));
}

// Reads four bytes most significant first, as PNG stores its numbers.
std::uint32_t BigEndian32(std::string_view B, std::size_t At) {
  return std::uint32_t(std::uint8_t(B[At])) << 24 | std::uint32_t(std::uint8_t(B[At + 1])) << 16 |
         std::uint32_t(std::uint8_t(B[At + 2])) << 8 | std::uint32_t(std::uint8_t(B[At + 3]));
}
// Reads Bytes bytes little-endian, starting from the highest. For example, 20 03 with Bytes = 2
// gives 0x0320, which is 800.
std::uint32_t Little(std::string_view B, std::size_t At, int Bytes) {
  std::uint32_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(B[At + std::size_t(i)]);
  return v;
}

// What the PNG file itself says in its header chunk.
struct TPngHeader {
  // -1 is no PNG colour type, so a header that could not be read fails every colour type check.
  int Width = 0, Height = 0, BitDepth = 0, ColourType = -1;
};

TPngHeader ReadPngHeader(std::string_view Png) {
  TPngHeader h;
  // 33 bytes is the 8-byte PNG signature plus the IHDR chunk: 4 bytes of length, 4 of type, 13 of
  // data and 4 of CRC.
  if (Png.size() < 33 || Png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || Png.substr(12, 4) != "IHDR")
    return h;
  // The IHDR data starts at offset 16: width, height, then bit depth at 24 and colour type at 25.
  h.Width = int(BigEndian32(Png, 16));
  h.Height = int(BigEndian32(Png, 20));
  h.BitDepth = std::uint8_t(Png[24]);
  h.ColourType = std::uint8_t(Png[25]);
  return h;
}
// PNG colour type 2 is truecolour and 6 is truecolour with alpha.
constexpr int PngRgb = 2, PngRgba = 6;

// --- Profession image lists -------------------------------------------------------------

struct TList {
  const char* Name;
  // Returns the embedded PNG bytes of the list.
  std::string_view (*Png)();
  // The side length of each square symbol in the strip.
  int Size;
};
const TList Lists[] = {{"ProfsSmall", ProfsSmallPng, 16}, {"ProfsLarge", ProfsLargePng, 32}};

std::vector<QImage> SplitStrip(const QImage& Strip, int Size) {
  std::vector<QImage> images;
  // Cuts Size-square pieces left to right. Converting to ARGB32 gives every piece the same format
  // for alpha reads and image comparisons.
  for (int i = 0; i * Size < Strip.width(); ++i)
    images.push_back(Strip.copy(i * Size, 0, Size, Size).convertToFormat(QImage::Format_ARGB32));
  return images;
}

int OpaquePixels(const QImage& Image) {
  int n = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) n += qAlpha(Image.pixel(x, y)) == 255;
  return n;
}

TEST(ProfessionListsTest, ElevenSymbolsTransparentAroundThemselves) {
  for (const TList& list : Lists) {
    SCOPED_TRACE(list.Name);
    const TPngHeader header = ReadPngHeader(list.Png());
    EXPECT_EQ(header.ColourType, PngRgba);
    EXPECT_EQ(header.BitDepth, 8);
    const QImage strip = Decode(list.Png());
    // Eleven symbols stand side by side in one row.
    ASSERT_EQ(strip.width(), 11 * list.Size);
    ASSERT_EQ(strip.height(), list.Size);
    ASSERT_TRUE(strip.hasAlphaChannel());

    const std::vector<QImage> images = SplitStrip(strip, list.Size);
    // corner is 2 for 16-pixel and 4 for 32-pixel symbols. The condition x + y < corner then
    // covers 3 or 10 pixels, mirrored into all four corners.
    const int s = list.Size, corner = s / 8; // a small triangle in each corner
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE("image " + std::to_string(i));
      for (int y = 0; y < corner; ++y)
        for (int x = 0; x + y < corner; ++x)
          for (QPoint p : {QPoint(x, y), QPoint(s - 1 - x, y), QPoint(x, s - 1 - y),
                           QPoint(s - 1 - x, s - 1 - y)})
            ASSERT_EQ(qAlpha(images[i].pixel(p)), 0) << p.x() << ", " << p.y();
      const int opaque = OpaquePixels(images[i]);
      // For 16 pixels the opaque count must lie between 51 and 204 of 256.
      EXPECT_GE(opaque, s * s / 5) << "the symbol hardly shows";
      EXPECT_LE(opaque, s * s * 4 / 5) << "no room left around the symbol";
      // Each symbol is compared with every earlier one.
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(images[i], images[j]) << "same as " << j;
    }
  }
}

// Both lists show the same symbols in the same order: each large symbol, halved, covers the
// small symbol of its own number better than any other.
TEST(ProfessionListsTest, LargeAndSmallListsShowTheSameSymbols) {
  const std::vector<QImage> small = SplitStrip(Decode(ProfsSmallPng()), 16);
  const std::vector<QImage> large = SplitStrip(Decode(ProfsLargePng()), 32);
  ASSERT_EQ(small.size(), 11u);
  ASSERT_EQ(large.size(), 11u);
  // Intersection over union of the small symbol's painted pixels and the large symbol's 2 x 2
  // blocks that have at least two painted pixels.
  auto overlap = [](const QImage& Small, const QImage& Large) {
    int both = 0, either = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        int covered = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) covered += qAlpha(Large.pixel(2 * x + dx, 2 * y + dy)) > 0;
        const bool a = qAlpha(Small.pixel(x, y)) > 0, b = covered >= 2;
        both += a && b;
        either += a || b;
      }
    return double(both) / either;
  };
  for (std::size_t i = 0; i < 11; ++i) {
    const double own = overlap(small[i], large[i]);
    // The match must reach 0.7 and also beat every other small symbol compared against this large
    // one.
    EXPECT_GE(own, 0.7) << "image " << i;
    for (std::size_t j = 0; j < 11; ++j) {
      if (j == i) continue;
      EXPECT_GT(own, overlap(small[j], large[i])) << "image " << i << " vs " << j;
    }
  }
}

// --- Splash picture -----------------------------------------------------------------------

class SplashTest : public ::testing::Test {
protected:
  // RGB32 drops alpha, so pixels compare by colour alone.
  void SetUp() override { Splash = Decode(SplashPng()).convertToFormat(QImage::Format_RGB32); }
  // The background changes from row to row only; column 2 holds nothing but background.
  QRgb Background(int Y) const { return Splash.pixel(2, Y); }
  // A pixel is background when it equals column 2 of its own row.
  bool IsBackground(int X, int Y) const { return Splash.pixel(X, Y) == Background(Y); }
  QImage Splash;
};

TEST_F(SplashTest, Is216By199At24BitsWithoutAlpha) {
  const TPngHeader header = ReadPngHeader(SplashPng());
  EXPECT_EQ(header.Width, 216);
  EXPECT_EQ(header.Height, 199);
  EXPECT_EQ(header.ColourType, PngRgb);
  EXPECT_EQ(header.BitDepth, 8);
  EXPECT_FALSE(Decode(SplashPng()).hasAlphaChannel());
}

TEST_F(SplashTest, BackgroundIsPale) {
  for (int y = 0; y < Splash.height(); ++y) {
    const QColor c(Background(y));
    // Every channel of each row's background must be at least 220.
    ASSERT_GE(std::min({c.red(), c.green(), c.blue()}), 220) << "row " << y;
  }
}

// The frame from (36, 46) to (155, 51) with round ends, empty inside, so that the progress
// line of 2 pixels from (38, 48), at most 116 long, runs on plain background.
TEST_F(SplashTest, ProgressFrameIsEmptyAndWhereTheLineRuns) {
  // The edges run across x 38 to 153. The round ends are checked separately at x 36 and 155.
  for (int x = 38; x <= 153; ++x) {
    EXPECT_FALSE(IsBackground(x, 46)) << "top edge at " << x;
    EXPECT_FALSE(IsBackground(x, 51)) << "bottom edge at " << x;
  }
  for (int y : {48, 49}) {
    EXPECT_FALSE(IsBackground(36, y)) << "left end";
    EXPECT_FALSE(IsBackground(155, y)) << "right end";
  }
  for (int y = 47; y <= 50; ++y)
    for (int x = 38; x <= 153; ++x)
      ASSERT_TRUE(IsBackground(x, y)) << "inside at " << x << ", " << y;
  // A line of the full 116 pixels from x 38 ends at 153, and the rows stay plain one pixel beyond
  // on each side.
  for (int y = 48; y <= 49; ++y)
    for (int x = 37; x <= 154; ++x) ASSERT_TRUE(IsBackground(x, y)) << "line row at " << x;
  // Nothing touches the frame from outside.
  for (int x = 30; x <= 160; ++x) {
    EXPECT_TRUE(IsBackground(x, 45)) << "above at " << x;
    EXPECT_TRUE(IsBackground(x, 52)) << "below at " << x;
  }
  for (int y = 46; y <= 51; ++y) {
    EXPECT_TRUE(IsBackground(35, y)) << "left of the frame";
    EXPECT_TRUE(IsBackground(156, y)) << "right of the frame";
  }
}

// The logo stands above the frame; the web address runs upwards along the right edge; the
// rest stays plain for the window's loading texts, drawn over the picture's lower part.
TEST_F(SplashTest, LogoOnTopAndWebAddressUpTheRightEdge) {
  // Each rectangle grows to bound the non-background pixels of its area.
  QRect logo, address, elsewhere;
  for (int y = 0; y < Splash.height(); ++y)
    for (int x = 0; x < Splash.width(); ++x) {
      // The frame's own box is skipped, since the test above checks it.
      if (IsBackground(x, y) || (y >= 46 && y <= 51 && x >= 36 && x <= 155)) continue;
      // Anything from x 190 rightward counts as the address. Above row 46 counts as the logo.
      // Everything else must stay empty.
      QRect& part = x >= 190 ? address : (y < 46 ? logo : elsewhere);
      part |= QRect(x, y, 1, 1);
    }
  EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.x() << ", " << elsewhere.y();
  EXPECT_GE(logo.width(), 100);
  EXPECT_GE(logo.height(), 25);
  // A run four times taller than wide can only be text set vertically.
  EXPECT_GE(address.height(), 4 * address.width()) << "not written upwards";
  EXPECT_LT(address.bottom(), 142) << "runs into the title line";
  EXPECT_GE(address.right(), 205);
}

// --- Program icon and the about picture --------------------------------------------------

TEST(MainIconTest, HoldsItsThreeImagesAt32BitsPerPixel) {
  const std::string_view ico = MainIconIco();
  // A 6-byte header plus three directory entries of 16 bytes each.
  ASSERT_GE(ico.size(), 6u + 3 * 16);
  // Reserved field 0, type 1, and three images.
  EXPECT_EQ(Little(ico, 0, 2), 0u);
  EXPECT_EQ(Little(ico, 2, 2), 1u); // an icon, not a cursor
  ASSERT_EQ(Little(ico, 4, 2), 3u);
  const int sizes[] = {32, 24, 16};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    const std::size_t entry = 6 + 16 * std::size_t(i);
    // The width and height bytes of each directory entry.
    EXPECT_EQ(std::uint8_t(ico[entry]), sizes[i]);
    EXPECT_EQ(std::uint8_t(ico[entry + 1]), sizes[i]);
    EXPECT_EQ(Little(ico, entry + 4, 2), 1u);  // planes
    EXPECT_EQ(Little(ico, entry + 6, 2), 32u); // bits per pixel
    const std::uint32_t bytes = Little(ico, entry + 8, 4), offset = Little(ico, entry + 12, 4);
    // The image data, found by its size and offset, must lie inside the file.
    ASSERT_LE(std::size_t(offset) + bytes, ico.size());
    // A BMP entry: its header gives the same size, twice the height (image and mask), 32 bits.
    EXPECT_EQ(Little(ico, offset, 4), 40u);
    EXPECT_EQ(Little(ico, offset + 4, 4), std::uint32_t(sizes[i]));
    EXPECT_EQ(Little(ico, offset + 8, 4), std::uint32_t(2 * sizes[i]));
    EXPECT_EQ(Little(ico, offset + 14, 2), 32u);
  }

  QByteArray bytes(ico.data(), int(ico.size()));
  QBuffer buffer(&bytes);
  // The format is given explicitly so that the reader parses the bytes as ICO.
  QImageReader reader(&buffer, "ICO");
  ASSERT_EQ(reader.imageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(sizes[i], sizes[i]));
    EXPECT_TRUE(image.hasAlphaChannel());
    // The top-left pixel is transparent and at least half the pixels are opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner of image " << i;
    EXPECT_GE(OpaquePixels(image), sizes[i] * sizes[i] / 2) << "image " << i;
  }
}

TEST(AboutPictureTest, IsTheMiddleColumnsOfTheIconOnWhite) {
  const TPngHeader header = ReadPngHeader(AboutPng());
  EXPECT_EQ(header.ColourType, PngRgb);
  const QImage about = Decode(AboutPng()).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(about.size(), QSize(20, 24));

  QByteArray bytes(MainIconIco().data(), int(MainIconIco().size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ICO");
  // Image 1 is the 24-pixel one, following the order 32, 24, 16 checked above.
  ASSERT_TRUE(reader.jumpToImage(1));
  const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), QSize(24, 24));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 20; ++x) {
      const QRgb p = icon.pixel(x + 2, y);
      // Blends the icon colour over white with rounding. For example, c = 0 at alpha 128 gives (0
      // + 255 × 127 + 127) / 255 = 127.
      auto onWhite = [&](int c) { return (c * qAlpha(p) + 255 * (255 - qAlpha(p)) + 127) / 255; };
      const QRgb q = about.pixel(x, y);
      ASSERT_NEAR(qRed(q), onWhite(qRed(p)), 1) << x << ", " << y;
      ASSERT_NEAR(qGreen(q), onWhite(qGreen(p)), 1) << x << ", " << y;
      ASSERT_NEAR(qBlue(q), onWhite(qBlue(p)), 1) << x << ", " << y;
    }
  // The icon's two outer columns on each side are left out, and they hold nothing.
  for (int y = 0; y < 24; ++y)
    for (int x : {0, 1, 22, 23}) EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << ", " << y;
}

TEST(WebAddressTest, IsTheBuildSetting) {
  // The address comes from the build setting, not from a value written in the sources.
  EXPECT_EQ(WebAddress(), TARVIL_WEB_ADDRESS_SETTING);
}

} // namespace
