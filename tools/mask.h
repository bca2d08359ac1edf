// A one-bit pixel mask: the shape of letters and marks, outlined and filled in pixels.
#pragma once

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <vector>

class TMask {
public:
  TMask(int Width, int Height)
      : FWidth(Width), FHeight(Height), FBits(std::size_t(Width * Height), 0) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Get(int X, int Y) const {
    return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight && FBits[std::size_t(Y * FWidth + X)];
  }
  void Set(int X, int Y) {
    if (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) FBits[std::size_t(Y * FWidth + X)] = 1;
  }
  // Sets the '#' cells of rows of text with their top-left corner at (X, Y).
  template <typename Rows> void SetRows(int X, int Y, const Rows& R) {
    int y = Y;
    for (const char* row : R) {
      for (int x = 0; row[x]; ++x)
        if (row[x] == '#') Set(X + x, y);
      ++y;
    }
  }
  // The pixels that Shape, drawn on a square of Units x Units, covers for the most part at
  // Size x Size pixels: a shape's pixels without the blur of its edges.
  static TMask FromPath(const QPainterPath& Shape, double Units, int Size);

  // The mask grown by one pixel in the four directions (Diagonal: in all eight).
  TMask Grown(bool Diagonal) const;
  // The pixels of this mask that Other does not hold.
  TMask Minus(const TMask& Other) const;
  // Paints the set pixels onto Image in Color, at (X, Y).
  void Paint(QImage& Image, int X, int Y, QRgb Color) const;

private:
  int FWidth;
  int FHeight;
  std::vector<std::uint8_t> FBits;
};
