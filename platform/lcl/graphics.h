// Colours, fonts, canvases, bitmaps and image lists of the component layer.
// No Qt in this header: windows and dialogs use these types only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/sysutils.h"

class QColor;
class QFont;
class QImage;
class QRect;

// A colour as the component library writes it: $00BBGGRR for a literal RGB value, or a
// system colour (high bit set, low byte the system colour's index) resolved when drawn.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
// No colour at all (a shape without fill, an image list without background colour).
constexpr TColor clNone = 0x1FFFFFFF;
// The owner's colour (a control's font colour follows its parent's unless set).
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

constexpr TColor RGBToColor(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}
// A colour as $00BBGGRR, system colours resolved to this desktop's shades
// (clBtnFace, clWindow, clWindowText have fixed values so that pictures and tests agree).
TColor ColorToRGB(TColor Color);

// Bytes that hold no readable picture; the message says what is wrong ("Not a bitmap image",
// "Bitmap image is cut short", "Bitmap image has an impossible size (0 x 24)", ...), followed
// by ": \"path\"" for a file.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

struct TPoint {
  int X = 0;
  int Y = 0;
};

// Right and Bottom are exclusive, as the component library's rectangles are.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
  return {Left, Top, Right, Bottom};
}

enum class TBrushStyle { bsSolid, bsClear };

// Font of a control or canvas. Height is the character height in pixels: -9 and 9 both give
// characters 9 pixels high ("font 9"); 0 is the layer's default height. The typeface is the
// sans-serif face of the build's font package.
struct TFont {
  TColor Color = clDefault;
  int Height = 0;
  bool Bold = false;
};

// The character height of a font whose Height is 0.
constexpr int DefaultFontHeight = 11;

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

class TBitmap;

// Drawing surface of a bitmap. Every drawing call changes the bitmap's pixels at once and
// then runs the bitmap's OnChange, through which an image control repaints itself.
class TCanvas {
public:
  explicit TCanvas(TBitmap& Owner) : FOwner(Owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush& Brush() { return FBrush; }
  TPen& Pen() { return FPen; }
  TFont& Font() { return FFont; }

  // Fills R with the brush colour (nothing with bsClear); R is clipped to the bitmap.
  void FillRect(const TRect& R);
  // Copies SourceRect of Source onto Dest of this canvas; equal sizes are copied unscaled.
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect);
  // Draws Text in the canvas font with its top-left corner at (X, Y), without a background.
  void TextOut(int X, int Y, const std::string& Text);
  // Draws Graphic at (X, Y) unscaled, blending its alpha channel.
  void Draw(int X, int Y, const TBitmap& Graphic);
  // The colour ($00BBGGRR) of the pixel at (X, Y), its alpha left out; clNone outside.
  TColor Pixels(int X, int Y) const;
  // Width and height in pixels of Text in the canvas font.
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);

  TBitmap& Owner() { return FOwner; }

private:
  TBitmap& FOwner;
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
};

// A raster picture: 32-bit with alpha. A new bitmap is empty (0 x 0). Copying a bitmap copies
// its pixels only; the canvas settings and OnChange stay those of the bitmap copied into.
class TBitmap {
public:
  TBitmap();
  TBitmap(const TBitmap& Other);
  TBitmap& operator=(const TBitmap& Other);
  ~TBitmap();

  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Resizes; new pixels are white and opaque, kept pixels stay.
  void SetSize(int Width, int Height);
  TCanvas& Canvas() { return FCanvas; }

  // Loads a BMP file: 1 to 32 bits, bottom-up and top-down, run-length encoded (RLE8, RLE4)
  // and with bit fields. Raises EFOpenError when the file cannot be opened and EInvalidGraphic
  // (an Exception) when it holds no readable BMP picture, one whose data end early included.
  // An uncompressed 24- or 32-bit file stays open and its rows are read when they are asked
  // for: a file changed in place afterwards gives its new pixels, and one cut short then
  // raises EInvalidGraphic where they are asked for.
  void LoadFromFile(const std::string& FileName);
  // Loads a picture from bytes (PNG or BMP), as the program's embedded pictures are stored.
  void LoadFromBytes(std::string_view Bytes);
  // Writes a PNG file (8-bit RGB, RGBA when a pixel is not opaque) whose image data are
  // deflate-compressed at level 9 in the zlib format, creating or overwriting it; raises
  // EFCreateError when it cannot be written.
  void SaveToPngFile(const std::string& FileName) const;
  // Writes the same PNG into a new file of Folder named Prefix, six random characters and
  // Suffix, never opening an existing file or link (WriteNewFile); returns its path.
  std::string SaveToNewPngFile(const std::string& Folder, std::string_view Prefix,
                               std::string_view Suffix) const;

  // Runs after every change of the pixels or the size.
  std::function<void()> OnChange;

  // The pixels, for the component layer itself.
  QImage& Image();
  const QImage& Image() const;
  // The pixels of Area, those outside the bitmap transparent: a part of a bitmap whose pixels
  // are still in its file is read without reading the rest.
  QImage ImagePart(const QRect& Area) const;
  void Changed();

private:
  // An uncompressed true-colour file keeps its pixels there until they are asked for; the
  // icon library is such a file, and a grid shows few of its icons.
  struct TFilePixels;
  // Reads every pixel that is still in the file into the image.
  void ReadAllPixels() const;

  std::unique_ptr<QImage> FImage;
  mutable std::unique_ptr<TFilePixels> FFilePixels;
  TCanvas FCanvas;
};

// For the component layer itself: a picture of a known format ("PNG", "BMP", "ICO") read from
// bytes into the bitmaps' pixel format, without loading readers of other formats; raises
// EInvalidGraphic when the bytes hold no such picture.
QImage ReadPictureBytes(std::string_view Bytes, const char* Format);

// For the component layer itself: a colour as Qt draws it (system colours resolved,
// clDefault as the window-text colour, clNone fully transparent) and a font as Qt draws it.
QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);

// Images of one size with alpha, image i standing at index i.
class TImageList {
public:
  TImageList(int Width = 16, int Height = 16) : FWidth(Width), FHeight(Height) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const;
  // The background colour the list was given; clNone when none was set.
  TColor BkColor = clNone;

  // Appends the images of a strip: Strip holds Strip.Width() / Width() images left to right.
  void AddStrip(const TBitmap& Strip);
  // Replaces Dest by a copy of image Index (Dest takes the list's image size).
  void GetBitmap(int Index, TBitmap& Dest) const;
  // Draws image Index on Canvas at (X, Y), blending its alpha; a disabled image is greyed.
  void Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
  int FWidth;
  int FHeight;
  std::vector<TBitmap> FImages;
};
