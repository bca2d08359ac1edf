#include "professions.h"

#include "mask.h"
#include "palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The symbols are drawn on a 16-unit square; at 16 pixels a unit is one pixel. Each leaves a
// unit free on every side for the outline, so the corners stay transparent. Straight edges lie
// on whole units: an edge through a pixel's middle would fall on either side by chance.
QPainterPath Circle(double X, double Y, double R) {
  QPainterPath p;
  p.addEllipse(QPointF(X, Y), R, R);
  return p;
}

QPainterPath Rect(double X, double Y, double W, double H) {
  QPainterPath p;
  p.addRect(X, Y, W, H);
  return p;
}

QPainterPath Polygon(std::initializer_list<QPointF> Points) {
  QPainterPath p;
  p.addPolygon(QPolygonF(QList<QPointF>(Points)));
  p.closeSubpath();
  return p;
}

QPainterPath NoProfession() {
  return Circle(8, 8, 6.5).subtracted(Circle(8, 8, 3.5));
}

// A cut two pixels wide at every size, centred on the symbol's middle line.
QPainterPath CrossCut(double Pixel, double Top, double Bottom, double Bar, double Half) {
  return Rect(8 - Pixel, Top, 2 * Pixel, Bottom - Top)
      .united(Rect(8 - Half, Bar, 2 * Half, 2 * Pixel));
}

QPainterPath Warrior(double Pixel) { // a shield with a cross
  QPainterPath p;
  p.moveTo(2, 2);
  p.lineTo(14, 2);
  p.lineTo(14, 7);
  p.quadTo(14, 12, 8, 15);
  p.quadTo(2, 12, 2, 7);
  p.closeSubpath();
  return p.subtracted(CrossCut(Pixel, 4, 12, 6, 3));
}

QPainterPath Ranger() { // a leaf on its stem, leaning right
  QPainterPath leaf;
  leaf.moveTo(3, 13);
  leaf.cubicTo(2, 6, 7, 2, 14, 2);
  leaf.cubicTo(14, 9, 10, 14, 3, 13);
  leaf.closeSubpath();
  QPainterPath vein;
  vein.moveTo(4.5, 11.5);
  vein.lineTo(11.5, 4.5);
  QPainterPathStroker stroker;
  stroker.setWidth(1);
  leaf = leaf.subtracted(stroker.createStroke(vein));
  return leaf.united(Polygon({{1.5, 14.5}, {3, 12}, {4, 13}}));
}

QPainterPath Monk() { // a cross of healing
  return Rect(5, 2, 6, 12).united(Rect(2, 5, 12, 6));
}

QPainterPath Necromancer() { // a skull
  QPainterPath p = Circle(8, 7, 6).united(Rect(4, 9, 8, 5));
  p = p.subtracted(Circle(5.5, 7.5, 1.6)).subtracted(Circle(10.5, 7.5, 1.6));
  p = p.subtracted(Polygon({{8, 9.5}, {7, 11.5}, {9, 11.5}}));
  return p.subtracted(Rect(6, 13, 1, 1)).subtracted(Rect(9, 13, 1, 1));
}

QPainterPath Mesmer() { // an eye
  QPainterPath eye;
  eye.moveTo(1, 8);
  eye.quadTo(8, 0, 15, 8);
  eye.quadTo(8, 16, 1, 8);
  eye.closeSubpath();
  return eye.subtracted(Circle(8, 8, 3)).united(Circle(8, 8, 1.6));
}

QPainterPath Elementalist() { // a flame
  QPainterPath p;
  p.moveTo(8.5, 1);
  p.cubicTo(10, 4, 14, 6, 13.5, 10.5);
  p.cubicTo(13, 13.5, 10.5, 15, 8, 15);
  p.cubicTo(5, 15, 2.5, 13, 2.5, 10);
  p.cubicTo(2.5, 7.5, 4, 6, 5, 4.5);
  p.cubicTo(5.5, 6.5, 6.5, 7, 7, 7.5);
  p.cubicTo(7, 5, 7, 3, 8.5, 1);
  p.closeSubpath();
  QPainterPath core;
  core.moveTo(8, 8);
  core.cubicTo(9, 10, 11, 11, 10.5, 12.5);
  core.cubicTo(10, 14, 6, 14, 5.5, 12.5);
  core.cubicTo(5, 11, 7, 10, 8, 8);
  return p.subtracted(core);
}

QPainterPath Assassin(double Pixel) { // a dagger, point up
  QPainterPath p = Polygon({{8, 1}, {10, 4}, {10, 10}, {6, 10}, {6, 4}});
  p = p.united(Rect(3, 10, 10, 1)).united(Rect(7, 11, 2, 3)).united(Circle(8, 14, 1.3));
  // The blade's groove needs the large size; at 16 pixels it would only blur the blade.
  return Pixel < 1 ? p.subtracted(Rect(7.5, 3.5, 1, 5.5)) : p;
}

QPainterPath Ritualist() { // an urn of ashes
  QPainterPath p = Rect(5, 1, 6, 2).united(Rect(6, 3, 4, 2));
  QPainterPath body;
  body.addEllipse(QRectF(2.5, 4.5, 11, 9));
  p = p.united(body).united(Rect(5, 12, 6, 3));
  return p.subtracted(Rect(4, 8, 8, 1));
}

QPainterPath Paragon() { // a five-pointed star
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2) ? 3.1 : 7.2;
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(8 + r * std::cos(a), 8.6 + r * std::sin(a));
  }
  QPainterPath p;
  p.addPolygon(star);
  p.closeSubpath();
  return p;
}

QPainterPath Dervish() { // a whirlwind, narrowing downwards
  struct Band {
    double Left, Right;
  };
  static const Band bands[] = {{3, 13}, {4, 13}, {4, 11}, {6, 11}, {6, 9}};
  QPainterPath p;
  for (int i = 0; i < 5; ++i) {
    QPainterPath band;
    band.addRoundedRect(QRectF(bands[i].Left, 1 + 3 * i, bands[i].Right - bands[i].Left, 2), 1, 1);
    p = p.united(band);
  }
  return p;
}

// Pixel is the size of one pixel in units: 1 at 16 x 16, 0.5 at 32 x 32.
QPainterPath SymbolShape(int Profession, double Pixel) {
  switch (Profession) {
  case 1:
    return Warrior(Pixel);
  case 2:
    return Ranger();
  case 3:
    return Monk();
  case 4:
    return Necromancer();
  case 5:
    return Mesmer();
  case 6:
    return Elementalist();
  case 7:
    return Assassin(Pixel);
  case 8:
    return Ritualist();
  case 9:
    return Paragon();
  case 10:
    return Dervish();
  default:
    return NoProfession();
  }
}

} // namespace

QImage ProfessionSymbol(int Profession, int Size) {
  const TMask shape = TMask::FromPath(SymbolShape(Profession, 16.0 / Size), 16, Size);
  const QColor base = ProfessionColor(Profession);
  QImage image(Size, Size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  shape.Grown(true).Minus(shape).Paint(image, 0, 0, base.darker(280).rgb());
  // Lit from the upper left: a gradient fill, a light rim above left, a dark one below right.
  const QColor top = base.lighter(140), bottom = base.darker(110);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      if (!shape.Get(x, y)) continue;
      const double t = (x + y) / double(2 * Size - 2);
      QColor c = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                  top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                  top.blueF() + (bottom.blueF() - top.blueF()) * t);
      if (!shape.Get(x - 1, y - 1))
        c = c.lighter(125);
      else if (!shape.Get(x + 1, y + 1))
        c = c.darker(125);
      image.setPixel(x, y, c.rgb());
    }
  return image;
}

QImage ProfessionStrip(int Size) {
  QImage strip(Size * ProfessionImages, Size, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter painter(&strip);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int p = 0; p < ProfessionImages; ++p)
    painter.drawImage(p * Size, 0, ProfessionSymbol(p, Size));
  return strip;
}
