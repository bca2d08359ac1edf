#include "platform/lcl/extctrls.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/lcl/forms.h"
#include "platform/lcl/widgets_p.h"

// --- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  FPicture.FBitmap.OnChange = [this] { Invalidate(); };
}

TCanvas& TImage::Canvas() {
  if (FPicture.Empty()) FPicture.FBitmap.SetSize(FWidth, FHeight);
  return FPicture.FBitmap.Canvas();
}

void TImage::Paint(QPainter& Painter) {
  const TBitmap& Bitmap = FPicture.Bitmap();
  if (Bitmap.Empty()) return;
  if (Bitmap.Width() == 2 * FWidth && Bitmap.Height() == 2 * FHeight) {
    // Double density: one bitmap pixel per device pixel on a 2x screen.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(QRectF(0, 0, FWidth, FHeight), Bitmap.Image());
  } else {
    Painter.drawImage(QPoint(0, 0), Bitmap.Image());
  }
}

// --- TShape

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType Value) {
  FShape = Value;
  Invalidate();
}

TPen& TShape::Pen() {
  Invalidate();
  return FPen;
}

TBrush& TShape::Brush() {
  Invalidate();
  return FBrush;
}

void TShape::Paint(QPainter& Painter) {
  int W = FWidth, H = FHeight;
  if (W <= 0 || H <= 0) return;
  int PenWidth = std::max(FPen.Width, 1);
  bool Filled = FBrush.Style == TBrushStyle::bsSolid && FBrush.Color != clNone;
  QColor PenColor = ToQColor(FPen.Color);
  if (FShape == TShapeType::stRectangle) {
    // The outline lies inside the control's rectangle, as the handheld draws it.
    if (Filled) Painter.fillRect(QRect(0, 0, W, H), ToQColor(FBrush.Color));
    if (FPen.Color == clNone) return;
    Painter.fillRect(QRect(0, 0, W, std::min(PenWidth, H)), PenColor);
    Painter.fillRect(QRect(0, std::max(H - PenWidth, 0), W, std::min(PenWidth, H)), PenColor);
    Painter.fillRect(QRect(0, 0, std::min(PenWidth, W), H), PenColor);
    Painter.fillRect(QRect(std::max(W - PenWidth, 0), 0, std::min(PenWidth, W), H), PenColor);
    return;
  }
  // Corners of an eighth of the shorter side, as the component library rounds them.
  double Radius = std::min(W, H) / 8.0;
  Painter.setPen(FPen.Color == clNone ? QPen(Qt::NoPen) : QPen(PenColor, PenWidth));
  Painter.setBrush(Filled ? QBrush(ToQColor(FBrush.Color)) : QBrush(Qt::NoBrush));
  double Inset = PenWidth / 2.0;
  Painter.drawRoundedRect(QRectF(Inset, Inset, W - PenWidth, H - PenWidth), Radius, Radius);
}

// --- TPanel

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new TContainerWidget) {}

// --- TTimer

namespace {

// The handheld's timer message comes only when no paint is pending: a timer of a window that
// is shown but not yet on screen skips its ticks until the window has had its first paint.
bool WaitsForFirstPaint(const TTimer& Timer) {
  auto* Form = dynamic_cast<TCustomForm*>(Timer.Owner());
  if (!Form || !Form->Visible()) return false;
  QWindow* Handle = Form->Window().windowHandle();
  return !Handle || !Handle->isExposed();
}

} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>()) {
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
    if (!WaitsForFirstPaint(*this)) FireUserEvent(OnTimer, this);
  });
  UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(int Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  auto* Form = dynamic_cast<TCustomForm*>(Owner());
  bool Running = FEnabled && FInterval > 0 && !(Form && Form->Creating());
  if (Running)
    FTimer->start(FInterval);
  else
    FTimer->stop();
}
