#include "platform/lcl/graphics.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

// Every bitmap keeps this format, so that painting and copying never convert.
constexpr QImage::Format PixelFormat = QImage::Format_ARGB32_Premultiplied;

// Fixed shades of the system colours, as $00BBGGRR.
constexpr TColor BtnFaceShade = 0xC8D0D4; // the classic desktop's button grey (212, 208, 200)
constexpr TColor WindowShade = 0xFFFFFF;
constexpr TColor WindowTextShade = 0x000000;

constexpr TColor SystemColorFlag = static_cast<TColor>(0x80000000);

// A condensed face: the handheld's narrow system font fits its texts into the windows' fixed
// label sizes, which the wide standard face overflows (fonts-dejavu-extra).
const char* const FontFamily = "DejaVu Sans Condensed";

QRect ToQRect(const TRect& R) {
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}

std::uint32_t LittleEndian(std::string_view Bytes, std::size_t At, int Size) {
  std::uint32_t value = 0;
  for (int i = Size - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(Bytes[At + static_cast<std::size_t>(i)]);
  return value;
}

// --- BMP files. Qt reads most kinds faithfully once their size is checked; the run-length
// kinds (Qt keeps a picture whose runs end early, with undefined pixels) and the 16-bit kinds
// (Qt leaves white at 248, 252, 248) are decoded here.

[[noreturn]] void Refuse(const std::string& What) {
  throw EInvalidGraphic(What);
}
[[noreturn]] void CutShort() {
  Refuse("Bitmap image is cut short");
}

constexpr std::uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiAlphaBitFields = 6;
// Qt's own limit on the memory of one picture; a header asking for more lies.
constexpr std::int64_t MostPixels = (std::int64_t(256) << 20) / 4;

// The header, its masks and the largest colour table lie within a file's first bytes.
constexpr std::size_t HeadBytes = 8192;

struct TBmpHeader {
  std::uint32_t DataOffset = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0; // rows, always positive
  bool TopDown = false;
  std::uint32_t Bits = 0;
  std::uint32_t Compression = BiRgb;
  std::size_t Palette = 0;      // where the colour table starts
  std::size_t PaletteCount = 0; // its entries of four bytes (kinds up to 8 bits)
  std::uint32_t Masks[4] = {};  // red, green, blue, alpha (16-bit kinds)

  std::int64_t Stride() const { return (Width * Bits + 31) / 32 * 4; }
};

// The header's facts, or the error that says why the bytes are no picture to read. Bytes
// holds the file's first bytes, at least its first HeadBytes or all of a shorter file; Size
// is the whole file's.
TBmpHeader ReadBmpHeader(std::string_view Bytes, std::size_t Size) {
  if (!Bytes.starts_with("BM")) Refuse("Not a bitmap image");
  if (Size < 18) CutShort();
  TBmpHeader h;
  h.DataOffset = LittleEndian(Bytes, 10, 4);
  const std::uint32_t headerSize = LittleEndian(Bytes, 14, 4);
  if (headerSize != 12 && (headerSize < 40 || headerSize > 4096)) Refuse("Not a bitmap image");
  if (Size < 14 + std::size_t(headerSize)) CutShort();
  if (headerSize == 12) { // the old OS/2 header: no compression, no masks
    h.Width = LittleEndian(Bytes, 18, 2);
    h.Height = LittleEndian(Bytes, 20, 2);
    h.Bits = LittleEndian(Bytes, 24, 2);
  } else {
    h.Width = static_cast<std::int32_t>(LittleEndian(Bytes, 18, 4));
    std::int64_t height = static_cast<std::int32_t>(LittleEndian(Bytes, 22, 4));
    h.TopDown = height < 0;
    h.Height = height < 0 ? -height : height;
    h.Bits = LittleEndian(Bytes, 28, 2);
    h.Compression = LittleEndian(Bytes, 30, 4);
  }
  if (h.Width <= 0 || h.Height <= 0 || h.Width * h.Height > MostPixels)
    Refuse("Bitmap image has an impossible size (" + std::to_string(h.Width) + " x " +
           std::to_string(h.TopDown ? -h.Height : h.Height) + ")");
  const bool known = ((h.Bits == 1 || h.Bits == 4 || h.Bits == 8 || h.Bits == 16 || h.Bits == 24 ||
                       h.Bits == 32) &&
                      h.Compression == BiRgb) ||
                     (h.Bits == 8 && h.Compression == BiRle8 && !h.TopDown) ||
                     (h.Bits == 4 && h.Compression == BiRle4 && !h.TopDown) ||
                     ((h.Bits == 16 || h.Bits == 32) &&
                      (h.Compression == BiBitFields || h.Compression == BiAlphaBitFields));
  if (!known)
    Refuse("Bitmap image of a kind that is not read (" + std::to_string(h.Bits) +
           " bits, compression " + std::to_string(h.Compression) + ")");
  if (h.Bits == 16) {
    // Masks after a 40-byte header, else within the header; BI_RGB means 5 bits each.
    const std::size_t at = 14 + 40;
    const int count = h.Compression == BiAlphaBitFields || headerSize >= 56 ? 4 : 3;
    if (h.Compression == BiRgb) {
      h.Masks[0] = 0x7C00, h.Masks[1] = 0x03E0, h.Masks[2] = 0x001F;
    } else {
      if (Size < at + 4 * std::size_t(count)) CutShort();
      for (int i = 0; i < count; ++i) h.Masks[i] = LittleEndian(Bytes, at + 4 * std::size_t(i), 4);
    }
  }
  if (h.Bits <= 8 && headerSize != 12) {
    std::uint32_t used = LittleEndian(Bytes, 46, 4);
    h.Palette = 14 + headerSize;
    h.PaletteCount = used == 0 || used > (1u << h.Bits) ? (1u << h.Bits) : used;
    if (Size < h.Palette + 4 * h.PaletteCount) CutShort();
  }
  if (h.DataOffset > Size) CutShort();
  // Rows of the kinds that are not run-length encoded must all be there.
  if (h.Compression != BiRle8 && h.Compression != BiRle4 &&
      static_cast<std::int64_t>(Size - h.DataOffset) < h.Stride() * h.Height)
    CutShort();
  return h;
}

QRgb PaletteColour(std::string_view Bytes, const TBmpHeader& H, unsigned Index) {
  // An index past the table draws black, as the system's own drawing does.
  if (Index >= H.PaletteCount) return qRgb(0, 0, 0);
  std::size_t at = H.Palette + 4 * std::size_t(Index);
  return qRgb(static_cast<std::uint8_t>(Bytes[at + 2]), static_cast<std::uint8_t>(Bytes[at + 1]),
              static_cast<std::uint8_t>(Bytes[at]));
}

// Run-length data: pairs of count and colour, or escapes for the end of a line, the end of
// the picture, a jump and a stretch of literal pixels. Pixels that no run sets (after a jump
// or an early end) take colour 0 of the table; data that end before the last row do not load.
QImage DecodeRunLength(std::string_view Bytes, const TBmpHeader& H) {
  const bool four = H.Compression == BiRle4;
  std::vector<std::uint8_t> indices(std::size_t(H.Width * H.Height), 0);
  std::int64_t x = 0, y = 0; // y counts rows from the bottom
  std::size_t at = H.DataOffset;
  auto put = [&](unsigned Index) {
    if (x < H.Width && y < H.Height) indices[std::size_t(y * H.Width + x)] = std::uint8_t(Index);
    ++x;
  };
  auto byte = [&](std::size_t At) { return static_cast<std::uint8_t>(Bytes[At]); };
  while (y < H.Height) {
    if (at + 2 > Bytes.size()) {
      // Without an end mark the data may stop once the last row is full.
      if (y == H.Height - 1 && x >= H.Width) break;
      CutShort();
    }
    const unsigned count = byte(at), value = byte(at + 1);
    at += 2;
    if (count > 0) { // a run: one colour, or two alternating ones of four bits each
      for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
    } else if (value == 0) { // end of line
      x = 0;
      ++y;
    } else if (value == 1) { // end of the picture
      break;
    } else if (value == 2) { // jump right and up
      if (at + 2 > Bytes.size()) CutShort();
      x += byte(at);
      y += byte(at + 1);
      at += 2;
    } else { // literal pixels, padded to a whole number of 16-bit words
      const std::size_t length = four ? (value + 1) / 2 : value;
      if (at + length > Bytes.size()) CutShort();
      for (unsigned i = 0; i < value; ++i)
        put(four ? (i % 2 ? byte(at + i / 2) & 0xF : byte(at + i / 2) >> 4) : byte(at + i));
      at += (length + 1) / 2 * 2;
    }
  }
  QImage image(int(H.Width), int(H.Height), QImage::Format_RGB32);
  for (int row = 0; row < image.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(image.height() - 1 - row));
    for (int column = 0; column < image.width(); ++column)
      line[column] = PaletteColour(
          Bytes, H, indices[std::size_t(row) * std::size_t(H.Width) + std::size_t(column)]);
  }
  return image;
}

// A channel of Mask in Pixel, scaled from its own bits to 0..255 (all ones become 255).
int Channel(std::uint32_t Pixel, std::uint32_t Mask) {
  if (Mask == 0) return 0;
  const int shift = std::countr_zero(Mask);
  const std::uint32_t most = (std::uint32_t(1) << std::bit_width(Mask >> shift)) - 1;
  const std::uint32_t value = (Pixel & Mask) >> shift;
  return int((value * 255 + most / 2) / most);
}

QImage DecodeSixteenBits(std::string_view Bytes, const TBmpHeader& H) {
  QImage image(int(H.Width), int(H.Height), QImage::Format_ARGB32);
  for (int row = 0; row < image.height(); ++row) {
    const std::size_t at = H.DataOffset + std::size_t(row) * std::size_t(H.Stride());
    auto* line =
        reinterpret_cast<QRgb*>(image.scanLine(H.TopDown ? row : image.height() - 1 - row));
    for (int column = 0; column < image.width(); ++column) {
      const std::uint32_t pixel = LittleEndian(Bytes, at + 2 * std::size_t(column), 2);
      line[column] =
          qRgba(Channel(pixel, H.Masks[0]), Channel(pixel, H.Masks[1]), Channel(pixel, H.Masks[2]),
                H.Masks[3] ? Channel(pixel, H.Masks[3]) : 255);
    }
  }
  return image;
}

bool IsTrueColour(const TBmpHeader& H) {
  return (H.Bits == 24 || H.Bits == 32) && H.Compression == BiRgb;
}

// Uncompressed 24- and 32-bit rows (the fourth byte unused) straight into the picture's own
// format, opaque: the icon library is such a file, and the toolkit's reader takes it a pixel
// at a time and then converts it in a second copy. RowAt gives row r of the file's data.
QImage DecodeTrueColour(const TBmpHeader& H, const std::function<const std::uint8_t*(int)>& RowAt) {
  const int width = int(H.Width), height = int(H.Height);
  QImage image(width, height, PixelFormat);
  const std::size_t step = H.Bits / 8;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* in = RowAt(row);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(H.TopDown ? row : height - 1 - row));
    for (int column = 0; column < width; ++column, in += step)
      line[column] = qRgb(in[2], in[1], in[0]);
  }
  return image;
}

} // namespace

QImage ReadPictureBytes(std::string_view Bytes, const char* Format) {
  QImage image;
  if (std::string_view(Format) == "BMP") {
    const TBmpHeader header = ReadBmpHeader(Bytes, Bytes.size());
    if (header.Compression == BiRle8 || header.Compression == BiRle4)
      image = DecodeRunLength(Bytes, header);
    else if (header.Bits == 16)
      image = DecodeSixteenBits(Bytes, header);
    else if (IsTrueColour(header))
      image = DecodeTrueColour(header, [&](int Row) {
        return reinterpret_cast<const std::uint8_t*>(Bytes.data()) + header.DataOffset +
               std::size_t(Row) * std::size_t(header.Stride());
      });
  }
  if (image.isNull()) {
    QByteArray data = QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    // The format is known: no other reader is loaded to guess it from the bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    image = reader.read();
  }
  if (image.isNull()) Refuse("Bitmap image is not valid");
  // In place where the formats share their depth (32-bit pictures): no second copy.
  image.convertTo(PixelFormat);
  return image;
}

namespace {

// The rows of a true-colour file are read in pieces of about this size.
constexpr std::size_t RowPieceBytes = 65536;

// The pixels of Area of an uncompressed true-colour file, opaque; what lies outside the picture
// is transparent. The file's rows of the area lie together (in reverse order when bottom-up)
// and are read a piece of whole rows at a time.
QImage ReadTrueColourArea(TFileReader& File, const TBmpHeader& H, const QRect& Area) {
  QImage image(Area.size(), PixelFormat);
  if (Area.isEmpty()) return image;
  if (image.isNull()) Refuse("Bitmap image is too large to hold");
  const QRect inside = Area.intersected(QRect(0, 0, int(H.Width), int(H.Height)));
  if (inside != Area) image.fill(Qt::transparent);
  if (inside.isEmpty()) return image;
  const std::size_t step = H.Bits / 8;
  const std::size_t stride = static_cast<std::size_t>(H.Stride());
  const int height = int(H.Height);
  const int firstFileRow = H.TopDown ? inside.top() : height - 1 - inside.bottom();
  const int rows = inside.height();
  const int pieceRows = int(std::max<std::size_t>(1, RowPieceBytes / stride));
  std::string piece(static_cast<std::size_t>(std::min(rows, pieceRows)) * stride, '\0');
  for (int done = 0; done < rows; done += pieceRows) {
    const int count = std::min(pieceRows, rows - done);
    const std::size_t bytes = static_cast<std::size_t>(count) * stride;
    const std::uint64_t at = H.DataOffset + std::uint64_t(firstFileRow + done) * stride;
    if (File.ReadAt(at, piece.data(), bytes) != bytes) CutShort();
    for (int r = 0; r < count; ++r) {
      const int fileRow = firstFileRow + done + r;
      const int y = H.TopDown ? fileRow : height - 1 - fileRow;
      const auto* in = reinterpret_cast<const std::uint8_t*>(piece.data()) +
                       static_cast<std::size_t>(r) * stride +
                       static_cast<std::size_t>(inside.left()) * step;
      auto* line =
          reinterpret_cast<QRgb*>(image.scanLine(y - Area.top())) + (inside.left() - Area.left());
      for (int column = 0; column < inside.width(); ++column, in += step)
        line[column] = qRgb(in[2], in[1], in[0]);
    }
  }
  return image;
}

// The image as a grey shade of itself, lighter by half, keeping its alpha.
QImage Greyed(const QImage& Source) {
  QImage result = Source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      int grey = (qGray(line[x]) + 255) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return result.convertToFormat(PixelFormat);
}

void AppendBigEndian(std::string& Out, std::uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<char>(Value >> shift));
}

void AppendChunk(std::string& Out, const char* Type, std::string_view Data) {
  AppendBigEndian(Out, static_cast<std::uint32_t>(Data.size()));
  const std::size_t start = Out.size();
  Out.append(Type, 4).append(Data);
  AppendBigEndian(
      Out, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(Out.data() + start),
                                              static_cast<uInt>(Out.size() - start))));
}

// The PNG file's bytes: 8-bit RGB when every pixel is opaque, else RGBA, deflated by zlib at
// level 9. Rows stay unfiltered: on these pictures of flat colours that packs smaller, and
// three times faster, than the per-row filter choice of the toolkit's writer. FileName only
// names the file in the error.
std::string PngBytes(const QImage& Image, const std::string& FileName) {
  if (Image.isNull()) throw EFCreateError("Unable to create file \"" + FileName + "\"");
  QImage rgba = Image.convertToFormat(QImage::Format_RGBA8888);
  const int width = rgba.width(), height = rgba.height();
  bool opaque = true;
  for (int y = 0; y < height && opaque; ++y) {
    const uchar* line = rgba.constScanLine(y);
    for (int x = 0; x < width; ++x)
      if (line[4 * x + 3] != 0xFF) {
        opaque = false;
        break;
      }
  }
  const QImage rows = opaque ? rgba.convertToFormat(QImage::Format_RGB888) : rgba;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
  std::string raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0'); // filter type None
    raw.append(reinterpret_cast<const char*>(rows.constScanLine(y)), rowBytes);
  }

  z_stream stream{};
  if (::deflateInit2(&stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EFCreateError("Unable to create file \"" + FileName + "\"");
  std::string idat(::deflateBound(&stream, static_cast<uLong>(raw.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(idat.data());
  stream.avail_out = static_cast<uInt>(idat.size());
  const int result = ::deflate(&stream, Z_FINISH);
  idat.resize(stream.total_out);
  ::deflateEnd(&stream);
  if (result != Z_STREAM_END) throw EFCreateError("Unable to create file \"" + FileName + "\"");

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits per sample, colour type 2 (RGB) or 6 (RGBA), compression, filter and interlace
  // methods 0.
  header += {8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", idat);
  AppendChunk(png, "IEND", {});
  return png;
}

} // namespace

TColor ColorToRGB(TColor Color) {
  if ((Color & SystemColorFlag) == 0) return Color;
  switch (Color) {
  case clBtnFace:
    return BtnFaceShade;
  case clWindow:
    return WindowShade;
  case clWindowText:
    return WindowTextShade;
  default:
    // The layer uses no other system colour; any other index draws as the text colour.
    return WindowTextShade;
  }
}

QColor ToQColor(TColor Color) {
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) Color = clWindowText;
  TColor rgb = ColorToRGB(Color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TFont& Font) {
  QFont font(QString::fromLatin1(FontFamily));
  font.setStyleHint(QFont::SansSerif);
  // Heights are pixels either way round; the bound keeps the font and its magnitude sane.
  font.setPixelSize(Font.Height == 0 ? DefaultFontHeight
                                     : int(std::min<long long>(std::llabs(Font.Height), 1000)));
  font.setBold(Font.Bold);
  return font;
}

// --- TCanvas

void TCanvas::FillRect(const TRect& R) {
  if (FBrush.Style == TBrushStyle::bsClear || FBrush.Color == clNone) return;
  if (R.Width() <= 0 || R.Height() <= 0) return;
  QImage& image = FOwner.Image();
  QRect area = ToQRect(R).intersected(image.rect());
  if (area.isEmpty()) return;
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(area, ToQColor(FBrush.Color));
  painter.end();
  FOwner.Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) {
  QImage& image = FOwner.Image();
  if (image.isNull() || Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 ||
      SourceRect.Height() <= 0)
    return;
  // A copy within one bitmap reads from a snapshot, since a painter must not read its own target.
  QImage source = Source.FOwner.ImagePart(ToQRect(SourceRect));
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height())
    painter.drawImage(QPoint(Dest.Left, Dest.Top), source);
  else
    painter.drawImage(ToQRect(Dest), source);
  painter.end();
  FOwner.Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  QImage& image = FOwner.Image();
  if (image.isNull() || Text.empty()) return;
  QFont font = ToQFont(FFont);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ToQColor(FFont.Color));
  painter.drawText(QPoint(X, Y + QFontMetrics(font).ascent()), QString::fromUtf8(Text));
  painter.end();
  FOwner.Changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
  QImage& image = FOwner.Image();
  if (image.isNull() || Graphic.Empty()) return;
  QImage source = Graphic.Image(); // a shared copy, so drawing a bitmap onto itself is safe
  QPainter painter(&image);
  painter.drawImage(QPoint(X, Y), source);
  painter.end();
  FOwner.Changed();
}

TColor TCanvas::Pixels(int X, int Y) const {
  const QImage& image = FOwner.Image();
  if (!image.valid(X, Y)) return clNone;
  QColor colour = image.pixelColor(X, Y);
  return RGBToColor(static_cast<std::uint8_t>(colour.red()),
                    static_cast<std::uint8_t>(colour.green()),
                    static_cast<std::uint8_t>(colour.blue()));
}

int TCanvas::TextWidth(const std::string& Text) {
  return QFontMetrics(ToQFont(FFont)).horizontalAdvance(QString::fromUtf8(Text));
}

int TCanvas::TextHeight(const std::string& /*Text*/) {
  return QFontMetrics(ToQFont(FFont)).height();
}

// --- TBitmap

struct TBitmap::TFilePixels {
  explicit TFilePixels(const std::string& FileName) : Path(FileName), File(FileName) {}

  // The pixels of Area; an error names the file. A grid draws the same few icons again and
  // again, and every read of the file is a system call, so the latest areas are kept.
  QImage Read(const QRect& Area) {
    for (const auto& [Kept, Pixels] : Recent)
      if (Kept == Area) return Pixels;
    QImage pixels;
    try {
      pixels = ReadTrueColourArea(File, Header, Area);
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic(e.Message() + ": \"" + Path + "\"");
    }
    if (std::int64_t(Area.width()) * Area.height() <= KeptAreaPixels) {
      if (Recent.size() == KeptAreas) Recent.erase(Recent.begin());
      Recent.emplace_back(Area, pixels);
    }
    return pixels;
  }

  // Enough for every icon of a grid and a chooser page, each kept at most the size of a cell.
  static constexpr std::size_t KeptAreas = 80;
  static constexpr std::int64_t KeptAreaPixels = 32 * 32;

  std::string Path;
  TFileReader File;
  TBmpHeader Header;
  std::vector<std::pair<QRect, QImage>> Recent;
};

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(*this) {}

TBitmap::TBitmap(const TBitmap& Other)
    : FImage(std::make_unique<QImage>(Other.Image())), FCanvas(*this) {}

TBitmap& TBitmap::operator=(const TBitmap& Other) {
  if (this != &Other) {
    *FImage = Other.Image();
    FFilePixels.reset();
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
  return FFilePixels ? int(FFilePixels->Header.Width) : FImage->width();
}
int TBitmap::Height() const {
  return FFilePixels ? int(FFilePixels->Header.Height) : FImage->height();
}

void TBitmap::SetSize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == this->Width() && Height == this->Height()) return;
  const QImage& current = Image();
  QImage resized;
  if (Width > 0 && Height > 0) {
    resized = QImage(Width, Height, PixelFormat);
    resized.fill(Qt::white);
    if (!current.isNull()) {
      QPainter painter(&resized);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), current);
    }
  }
  *FImage = std::move(resized);
  Changed();
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  try {
    auto pixels = std::make_unique<TFilePixels>(FileName);
    TFileReader& file = pixels->File;
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), HeadBytes)),
                      '\0');
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    if (bytes.starts_with("BM")) {
      const TBmpHeader header = ReadBmpHeader(bytes, static_cast<std::size_t>(file.Size()));
      if (IsTrueColour(header)) {
        pixels->Header = header;
        *FImage = QImage();
        FFilePixels = std::move(pixels);
        Changed();
        return;
      }
    }
    file.ReadToEnd(bytes);
    *FImage = ReadPictureBytes(bytes, "BMP");
    FFilePixels.reset();
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(e.Message() + ": \"" + FileName + "\"");
  }
  Changed();
}

void TBitmap::LoadFromBytes(std::string_view Bytes) {
  const char* format = nullptr;
  if (Bytes.starts_with("\x89PNG\r\n\x1a\n"))
    format = "PNG";
  else if (Bytes.starts_with("BM"))
    format = "BMP";
  if (!format) Refuse("Not a bitmap image");
  *FImage = ReadPictureBytes(Bytes, format);
  FFilePixels.reset();
  Changed();
}

void TBitmap::SaveToPngFile(const std::string& FileName) const {
  WriteFileAtomically(FileName, PngBytes(Image(), FileName));
}

std::string TBitmap::SaveToNewPngFile(const std::string& Folder, std::string_view Prefix,
                                      std::string_view Suffix) const {
  std::string pattern = IncludeTrailingPathDelimiter(Folder);
  pattern.append(Prefix).append("XXXXXX").append(Suffix);
  return WriteNewFile(Folder, Prefix, Suffix, PngBytes(Image(), pattern));
}

void TBitmap::ReadAllPixels() const {
  const TBmpHeader& header = FFilePixels->Header;
  *FImage = FFilePixels->Read(QRect(0, 0, int(header.Width), int(header.Height)));
  FFilePixels.reset();
}

QImage& TBitmap::Image() {
  if (FFilePixels) ReadAllPixels();
  return *FImage;
}
const QImage& TBitmap::Image() const {
  if (FFilePixels) ReadAllPixels();
  return *FImage;
}

QImage TBitmap::ImagePart(const QRect& Area) const {
  if (FFilePixels) return FFilePixels->Read(Area);
  return FImage->copy(Area);
}

void TBitmap::Changed() {
  if (OnChange) OnChange();
}

// --- TImageList

int TImageList::Count() const {
  return static_cast<int>(FImages.size());
}

void TImageList::AddStrip(const TBitmap& Strip) {
  if (FWidth <= 0 || FHeight <= 0) return;
  const QImage& strip = Strip.Image();
  for (int k = 0; k < strip.width() / FWidth; ++k) {
    // A copy of the cell keeps its pixels and alpha exactly; rows below the strip are clear.
    TBitmap image;
    image.Image() = strip.copy(k * FWidth, 0, FWidth, FHeight).convertToFormat(PixelFormat);
    FImages.push_back(std::move(image));
  }
}

void TImageList::GetBitmap(int Index, TBitmap& Dest) const {
  if (Index < 0 || Index >= Count())
    throw Exception("Image index (" + std::to_string(Index) + ") out of bounds");
  Dest.Image() = FImages[static_cast<std::size_t>(Index)].Image();
  Dest.Changed();
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled) const {
  if (Index < 0 || Index >= Count())
    throw Exception("Image index (" + std::to_string(Index) + ") out of bounds");
  QImage& target = Canvas.Owner().Image();
  if (target.isNull()) return;
  const QImage& image = FImages[static_cast<std::size_t>(Index)].Image();
  QPainter painter(&target);
  if (BkColor != clNone) painter.fillRect(QRect(X, Y, FWidth, FHeight), ToQColor(BkColor));
  painter.drawImage(QPoint(X, Y), Enabled ? image : Greyed(image));
  painter.end();
  Canvas.Owner().Changed();
}
