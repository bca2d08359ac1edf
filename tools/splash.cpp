#include "splash.h"

#include "mainicon.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QRgb BackgroundTop = 0xF6F8FB;
constexpr QRgb BackgroundBottom = 0xECF0F5;
constexpr QRgb FrameColor = 0x7D8EA3;
constexpr QRgb LogoColor = 0x1F3C78;

QRgb Blend(QRgb A, QRgb B, double T) {
  return qRgb(int(qRed(A) + (qRed(B) - qRed(A)) * T + 0.5),
              int(qGreen(A) + (qGreen(B) - qGreen(A)) * T + 0.5),
              int(qBlue(A) + (qBlue(B) - qBlue(A)) * T + 0.5));
}

// The background changes from row to row only, so every row is one colour.
void PaintBackground(QImage& Picture) {
  for (int y = 0; y < SplashHeight; ++y) {
    const QRgb c = Blend(BackgroundTop, BackgroundBottom, y / double(SplashHeight - 1));
    for (int x = 0; x < SplashWidth; ++x) Picture.setPixel(x, y, c);
  }
}

// A one-pixel outline with round ends, drawn pixel by pixel so that its inside stays exactly
// background and the progress line fits it.
void PaintProgressFrame(QImage& Picture) {
  const QRect r = SplashProgressFrame;
  auto plot = [&](int X, int Y, double Strength) {
    Picture.setPixel(X, Y, Blend(Picture.pixel(X, Y), FrameColor, Strength));
  };
  for (int x = r.left() + 2; x <= r.right() - 2; ++x) {
    plot(x, r.top(), 1);
    plot(x, r.bottom(), 1);
  }
  for (int y = r.top() + 2; y <= r.bottom() - 2; ++y) {
    plot(r.left(), y, 1);
    plot(r.right(), y, 1);
  }
  // The ends' diagonal steps, with half-tones in the bends for a rounder look.
  for (int end = 0; end < 2; ++end) {
    const int x = end ? r.right() - 1 : r.left() + 1;
    const int outer = end ? r.right() : r.left();
    plot(x, r.top() + 1, 1);
    plot(x, r.bottom() - 1, 1);
    plot(x, r.top(), 0.45);
    plot(x, r.bottom(), 0.45);
    plot(outer, r.top() + 1, 0.45);
    plot(outer, r.bottom() - 1, 0.45);
  }
}

QFont SansFont(int PixelSize, bool Bold) {
  QFont font("DejaVu Sans");
  font.setPixelSize(PixelSize);
  font.setBold(Bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void PaintLogo(QPainter& Painter) {
  const QRect frame = SplashProgressFrame;
  Painter.drawImage(frame.left(), 8, MainIcon(32));

  const QFont title = SansFont(28, true);
  Painter.setFont(title);
  Painter.setPen(QColor(LogoColor));
  const int titleLeft = frame.left() + 32 + 7;
  Painter.drawText(titleLeft, 31, "Tarvil");

  const QFont small = SansFont(11, false);
  Painter.setFont(small);
  Painter.setPen(QColor(0x4A6FA8));
  const QFontMetrics metrics(small);
  Painter.drawText(frame.right() + 1 - metrics.horizontalAdvance("mobile"), 43, "mobile");
}

// Written upwards along the right edge; it ends above the place of the title line, which the
// window draws over the picture's lower part.
void PaintWebAddress(QPainter& Painter, const QString& WebAddress) {
  const QFont font = SansFont(9, false);
  Painter.setFont(font);
  Painter.setPen(QColor(0x8794A6));
  const QFontMetrics metrics(font);
  Painter.save();
  Painter.translate(SplashWidth - 4 - metrics.descent(), 6 + metrics.horizontalAdvance(WebAddress));
  Painter.rotate(-90);
  Painter.drawText(0, 0, WebAddress);
  Painter.restore();
}

} // namespace

QImage SplashPicture(const QString& WebAddress) {
  QImage picture(SplashWidth, SplashHeight, QImage::Format_RGB32);
  PaintBackground(picture);
  PaintProgressFrame(picture);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintLogo(painter);
  PaintWebAddress(painter, WebAddress);
  painter.end();
  return picture;
}
