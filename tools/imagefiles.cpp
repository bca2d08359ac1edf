/*
 * Encodes images into BMP and ICO byte strings by hand, and writes PNG files and raw bytes to
 * disk. Every multi-byte field goes through PutU16 or PutU32, which write little-endian, the byte
 * order both formats use. BMP and ICO pixels are written bottom row first, with each row padded to
 * a multiple of four bytes as PaddedRowBytes computes. The encoders only build strings; WriteBytes
 * is where files are opened, and it reports failure by throwing.
 */
#include "imagefiles.h"

#include <QBuffer>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

void PutU16(std::string& Out, std::uint16_t V) {
  Out.push_back(char(V & 0xFF));
  Out.push_back(char(V >> 8));
}

void PutU32(std::string& Out, std::uint32_t V) {
  for (int i = 0; i < 4; ++i) Out.push_back(char((V >> (8 * i)) & 0xFF));
}

// BITMAPINFOHEADER without palette; an icon entry gives twice its height (image plus mask).
void PutInfoHeader(std::string& Out, int Width, int Height, int Bits, std::uint32_t ImageSize) {
  PutU32(Out, 40);
  PutU32(Out, std::uint32_t(Width));
  PutU32(Out, std::uint32_t(Height));
  PutU16(Out, 1);
  PutU16(Out, std::uint16_t(Bits));
  PutU32(Out, 0); // BI_RGB
  PutU32(Out, ImageSize);
  PutU32(Out, 2835); // 72 dpi
  PutU32(Out, 2835);
  PutU32(Out, 0);
  PutU32(Out, 0);
}

int PaddedRowBytes(int Bits, int Width) {
  // Bits are rounded up to whole 32-bit words. For example, 24 bits at width 5 give 16 bytes (15
  // of data, 1 of padding), and 1 bit at width 24 gives 4 bytes.
  return ((Bits * Width + 31) / 32) * 4;
}

std::string IcoEntry(const QImage& Source) {
  const QImage image = Source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  const int maskRow = PaddedRowBytes(1, w);
  std::string out;
  // For a 32 by 32 icon the size is 4096 colour bytes plus 32 mask rows of 4 bytes, which is 4224.
  PutInfoHeader(out, w, 2 * h, 32, std::uint32_t(4 * w * h + maskRow * h));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      QRgb p = image.pixel(x, y);
      out.push_back(char(qBlue(p)));
      out.push_back(char(qGreen(p)));
      out.push_back(char(qRed(p)));
      out.push_back(char(qAlpha(p)));
    }
  }
  // The AND mask marks the fully transparent pixels for readers that ignore the alpha byte.
  for (int y = h - 1; y >= 0; --y) {
    std::string row(std::size_t(maskRow), '\0');
    for (int x = 0; x < w; ++x)
      if (qAlpha(image.pixel(x, y)) == 0) row[std::size_t(x / 8)] |= char(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

} // namespace

std::string EncodeBmp24(const QImage& Source) {
  const QImage image = Source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const int rowBytes = PaddedRowBytes(24, w);
  const std::uint32_t imageSize = std::uint32_t(rowBytes) * std::uint32_t(h);
  std::string out;
  // 54 is the 14-byte file header plus the 40-byte info header, which is also the offset where the
  // pixel data begins.
  out.reserve(54 + imageSize);
  out += "BM";
  PutU32(out, 54 + imageSize);
  PutU32(out, 0);
  PutU32(out, 54);
  PutInfoHeader(out, w, h, 24, imageSize);
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      out.push_back(char(qBlue(line[x])));
      out.push_back(char(qGreen(line[x])));
      out.push_back(char(qRed(line[x])));
    }
    // Zero bytes pad each row up to rowBytes: width 5 writes 15 bytes and then adds one zero.
    out.resize(start + std::size_t(rowBytes), '\0');
  }
  return out;
}

std::string EncodeIco(const std::vector<QImage>& Images) {
  std::vector<std::string> entries;
  // The entries are encoded first so their sizes are known when the directory is written ahead of
  // them.
  for (const QImage& image : Images) entries.push_back(IcoEntry(image));
  std::string out;
  PutU16(out, 0);
  PutU16(out, 1); // icon
  PutU16(out, std::uint16_t(Images.size()));
  // The first image's data follows the 6-byte header and one 16-byte directory entry per image;
  // three images start at offset 54.
  std::uint32_t offset = std::uint32_t(6 + 16 * Images.size());
  for (std::size_t i = 0; i < Images.size(); ++i) {
    out.push_back(char(Images[i].width() & 0xFF)); // 256 would be written as 0
    out.push_back(char(Images[i].height() & 0xFF));
    out.push_back(0); // no palette
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, std::uint32_t(entries[i].size()));
    PutU32(out, offset);
    offset += std::uint32_t(entries[i].size());
  }
  for (const auto& entry : entries) out += entry;
  return out;
}

void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), std::streamsize(Bytes.size()));
  out.close();
  // The stream state is checked after closing, so a failure to open, write or flush all throw
  // here. Truncation ensures that shorter output leaves no bytes from an older file behind.
  if (!out) throw std::runtime_error("cannot write " + FileName);
}

void SavePng(const QImage& Image, const std::string& FileName, bool Alpha) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QImage converted =
      Image.convertToFormat(Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  // Quality 0 is the PNG writer's strongest compression: the pictures are embedded.
  if (!converted.save(&buffer, "PNG", 0)) throw std::runtime_error("cannot encode " + FileName);
  // The PNG is encoded in memory first, so an encoding failure throws before the file is opened.
  WriteBytes(FileName, bytes.toStdString());
}
