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
#include <cstdint>
#include <cstdlib>
#include <string>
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

// Qt's BMP reader keeps a picture whose rows end early, with undefined pixels where the rows
// are missing; an uncompressed BMP is refused unless every row it declares is there.
bool HoldsEveryRow(std::string_view Bytes) {
  constexpr std::uint32_t Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
  if (Bytes.size() < 18) return false;
  std::uint32_t dataOffset = LittleEndian(Bytes, 10, 4);
  std::uint32_t headerSize = LittleEndian(Bytes, 14, 4);
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = Uncompressed;
  if (headerSize == 12 && Bytes.size() >= 26) { // the old OS/2 header
    width = LittleEndian(Bytes, 18, 2);
    height = LittleEndian(Bytes, 20, 2);
    bits = LittleEndian(Bytes, 24, 2);
  } else if (headerSize >= 40 && Bytes.size() >= 34) {
    width = static_cast<std::int32_t>(LittleEndian(Bytes, 18, 4));
    height = static_cast<std::int32_t>(LittleEndian(Bytes, 22, 4));
    bits = LittleEndian(Bytes, 28, 2);
    compression = LittleEndian(Bytes, 30, 4);
  } else {
    return false;
  }
  if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
    return true; // run-length data: the reader's own checks apply
  std::int64_t stride = (std::abs(width) * bits + 31) / 32 * 4;
  return static_cast<std::int64_t>(Bytes.size()) >= dataOffset + stride * std::abs(height);
}

QImage ReadPicture(std::string_view Bytes, const char* Format) {
  if (std::string_view(Format) == "BMP" && !HoldsEveryRow(Bytes))
    throw EInvalidGraphic("Bitmap image is not valid");
  QByteArray data = QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, Format);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  return image.convertToFormat(PixelFormat);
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
  font.setPixelSize(Font.Height == 0 ? DefaultFontHeight : std::abs(Font.Height));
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
  QImage source = Source.FOwner.Image().copy(ToQRect(SourceRect));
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

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(*this) {}

TBitmap::TBitmap(const TBitmap& Other)
    : FImage(std::make_unique<QImage>(*Other.FImage)), FCanvas(*this) {}

TBitmap& TBitmap::operator=(const TBitmap& Other) {
  if (this != &Other) {
    *FImage = *Other.FImage;
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
  return FImage->width();
}
int TBitmap::Height() const {
  return FImage->height();
}

void TBitmap::SetSize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == this->Width() && Height == this->Height()) return;
  QImage resized;
  if (Width > 0 && Height > 0) {
    resized = QImage(Width, Height, PixelFormat);
    resized.fill(Qt::white);
    if (!FImage->isNull()) {
      QPainter painter(&resized);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), *FImage);
    }
  }
  *FImage = std::move(resized);
  Changed();
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  std::string bytes = ReadFileBytes(FileName);
  try {
    *FImage = ReadPicture(bytes, "BMP");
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
  if (!format) throw EInvalidGraphic("Bitmap image is not valid");
  *FImage = ReadPicture(Bytes, format);
  Changed();
}

void TBitmap::SaveToPngFile(const std::string& FileName) const {
  WriteFileAtomically(FileName, PngBytes(*FImage, FileName));
}

std::string TBitmap::SaveToNewPngFile(const std::string& Folder, std::string_view Prefix,
                                      std::string_view Suffix) const {
  std::string pattern = IncludeTrailingPathDelimiter(Folder);
  pattern.append(Prefix).append("XXXXXX").append(Suffix);
  return WriteNewFile(Folder, Prefix, Suffix, PngBytes(*FImage, pattern));
}

QImage& TBitmap::Image() {
  return *FImage;
}
const QImage& TBitmap::Image() const {
  return *FImage;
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
    TBitmap image;
    image.Image() = QImage(FWidth, FHeight, PixelFormat);
    image.Image().fill(Qt::transparent);
    QPainter painter(&image.Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), strip, QRect(k * FWidth, 0, FWidth, FHeight));
    painter.end();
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
