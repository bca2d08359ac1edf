/*
 * Builds a one-bit pixel mask from a vector path and derives new masks from it. FromPath, Grown
 * and Minus each return a new mask and leave their source unchanged; Paint writes a solid colour
 * wherever the mask is set.
 */
#include "mask.h"

#include <QPainter>

TMask TMask::FromPath(const QPainterPath& Shape, double Units, int Size) {
  QImage coverage(Size, Size, QImage::Format_ARGB32_Premultiplied);
  coverage.fill(Qt::transparent);
  QPainter painter(&coverage);
  painter.setRenderHint(QPainter::Antialiasing);
  // The path is drawn in Units and scaled to Size pixels: with 24 units and Size 16, one unit
  // becomes 0.667 pixels.
  painter.scale(Size / Units, Size / Units);
  painter.fillPath(Shape, Qt::white);
  painter.end();
  TMask mask(Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (qAlpha(coverage.pixel(x, y)) >= 128) mask.Set(x, y);
  return mask;
}

TMask TMask::Grown(bool Diagonal) const {
  TMask grown(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      bool set = Get(x, y) || Get(x - 1, y) || Get(x + 1, y) || Get(x, y - 1) || Get(x, y + 1);
      if (Diagonal)
        set =
            set || Get(x - 1, y - 1) || Get(x + 1, y - 1) || Get(x - 1, y + 1) || Get(x + 1, y + 1);
      if (set) grown.Set(x, y);
    }
  return grown;
}

TMask TMask::Minus(const TMask& Other) const {
  TMask rest(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      if (Get(x, y) && !Other.Get(x, y)) rest.Set(x, y);
  return rest;
}

void TMask::Paint(QImage& Image, int X, int Y, QRgb Color) const {
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      if (Get(x, y) && Image.rect().contains(X + x, Y + y)) Image.setPixel(X + x, Y + y, Color);
}
