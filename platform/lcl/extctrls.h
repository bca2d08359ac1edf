// Pictures, shapes and panels, and the two non-visual components of a form: the timer and
// the image list.
#pragma once

#include <memory>

#include "platform/lcl/controls.h"
#include "platform/lcl/graphics.h"

class QTimer;
class TImage;

// What an image shows: one bitmap, empty until something is put into it.
class TPicture {
public:
  TBitmap& Bitmap() { return FBitmap; }
  const TBitmap& Bitmap() const { return FBitmap; }
  bool Empty() const { return FBitmap.Empty(); }

private:
  friend class TImage;
  TBitmap FBitmap;
};

// A picture painted by its parent, blending its alpha. A bitmap exactly twice the image's
// size is drawn at double density (scaled down on a screen of single density); any other
// bitmap is drawn unscaled from the top-left corner and clipped to the image.
class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* AOwner);

  // Every change of the picture's bitmap repaints the image.
  TPicture& Picture() { return FPicture; }
  // The canvas of the picture's bitmap; an image without a picture first gets a white
  // bitmap of its own size.
  TCanvas& Canvas();

  void Paint(QPainter& Painter) override;

private:
  TPicture FPicture;
};

enum class TShapeType { stRectangle, stRoundRect };

// A rectangle or rounded rectangle: an outline of the pen's width inside the control's
// rectangle, filled with the brush unless the brush is clear.
class TShape : public TGraphicControl {
public:
  explicit TShape(TComponent* AOwner);

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  // Changed in place, like the font; the shape is repainted after each change.
  TPen& Pen();
  TBrush& Brush();

  void Paint(QPainter& Painter) override;

private:
  TShapeType FShape = TShapeType::stRectangle;
  TPen FPen;
  TBrush FBrush;
};

// A windowed container without bevel and caption; its graphic children lie on it.
class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);
};

// Runs OnTimer every Interval milliseconds while Enabled (the default); Interval 0 stops it.
// A timer of a form that is being created starts only when the form's creation has ended.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);

  TNotifyEvent OnTimer;

  // For the layer: starts or stops the clock as Enabled, Interval and the owner allow.
  void UpdateTimer();

private:
  std::unique_ptr<QTimer> FTimer;
  bool FEnabled = true;
  int FInterval = 1000;
};

// An image list placed on a form: images of one size with alpha (TImageList of graphics.h).
class TImageListComponent : public TComponent, public TImageList {
public:
  TImageListComponent(TComponent* AOwner, int Width = 16, int Height = 16)
      : TComponent(AOwner), TImageList(Width, Height) {}
};
