// Helpers of the component layer's UI tests: resources that live as long as the test
// program, small pictures, and an event log that the test forms write to.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/graphics.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"

// Registers a copy of Bytes; the copy lives until the program ends, as resources must.
inline void RegisterTestResource(const std::string& Name, const std::string& Type,
                                 std::string Bytes) {
  static std::deque<std::string> Kept;
  Kept.push_back(std::move(Bytes));
  RegisterResource(Name, Type, Kept.back());
}

// A PNG of one colour, or of two when Right is given (left half Left, right half Right).
inline std::string PngBytes(const std::string& Folder, int Width, int Height, TColor Left,
                            TColor Right = clNone) {
  TBitmap Picture;
  Picture.SetSize(Width, Height);
  Picture.Canvas().Brush().Color = Left;
  Picture.Canvas().FillRect(Rect(0, 0, Width, Height));
  if (Right != clNone) {
    Picture.Canvas().Brush().Color = Right;
    Picture.Canvas().FillRect(Rect(Width / 2, 0, Width, Height));
  }
  std::string Path = Folder + "picture.png";
  Picture.SaveToPngFile(Path);
  std::string Bytes = ReadFileBytes(Path);
  DeleteFile(Path);
  return Bytes;
}

inline std::string NameOf(TObject* Sender) {
  auto* Component = dynamic_cast<TComponent*>(Sender);
  return Component ? Component->Name() : "?";
}

// What the handlers of a test form saw, one line per event.
struct TEventLog {
  std::vector<std::string> Lines;
  void Add(const std::string& Line) { Lines.push_back(Line); }
  void Clear() { Lines.clear(); }
};
