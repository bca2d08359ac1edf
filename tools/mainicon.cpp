#include "mainicon.h"

#include "mask.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Drawn on a 24-unit square. The shield keeps within columns 2 to 21 of the 24-pixel image,
// the part that the about window shows.
QPainterPath Shield() {
  QPainterPath p;
  p.moveTo(3, 1);
  p.lineTo(21, 1);
  p.lineTo(21, 10);
  p.cubicTo(21, 16, 16, 20.5, 12, 23);
  p.cubicTo(8, 20.5, 3, 16, 3, 10);
  p.closeSubpath();
  return p;
}

QPainterPath Letter() { // the T of Tarvil
  QPainterPath p;
  p.addRect(7, 5, 10, 3);
  p.addRect(10.5, 8, 3, 10);
  return p.simplified();
}

} // namespace

QImage MainIcon(int Size) {
  QImage icon(Size, Size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  // The shield's outermost pixels are its gold rim, so it reads on light and dark desktops.
  const TMask shield = TMask::FromPath(Shield(), 24, Size);
  TMask rim(Size, Size), field(Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      if (!shield.Get(x, y)) continue;
      const bool edge = !shield.Get(x - 1, y) || !shield.Get(x + 1, y) || !shield.Get(x, y - 1) ||
                        !shield.Get(x, y + 1);
      (edge ? rim : field).Set(x, y);
    }
  rim.Paint(icon, 0, 0, 0xFF8A5A0A);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (field.Get(x, y)) {
        const double t = y / double(Size - 1);
        icon.setPixel(x, y, qRgb(int(60 - 30 * t), int(110 - 50 * t), int(200 - 70 * t)));
      }
  // The gold inner line, one pixel inside the rim.
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (field.Get(x, y) &&
          (rim.Get(x - 1, y) || rim.Get(x + 1, y) || rim.Get(x, y - 1) || rim.Get(x, y + 1)))
        icon.setPixel(x, y, 0xFFF0C040);

  const TMask letter = TMask::FromPath(Letter(), 24, Size);
  letter.Grown(true).Minus(letter).Paint(icon, 0, 0, 0xFF14244A);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (letter.Get(x, y)) icon.setPixel(x, y, letter.Get(x - 1, y - 1) ? 0xFFFFE58A : 0xFFFFF6D0);
  return icon;
}

QImage AboutPicture(const QImage& Icon24) {
  QImage picture(20, 24, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, Icon24.convertToFormat(QImage::Format_ARGB32), 2, 0, 20, 24);
  return picture;
}
