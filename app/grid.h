// The grid's geometry and the marked slot: plain functions that need no window.
#pragma once

#include <cstdint>

#include "platform/lcl/graphics.h"

// Cells of 24 x 24 pixels, 26 pixels apart across and down: 8 x 26 - 2 = 206.
constexpr int GridPitch = 26;
constexpr int IconSize = 24;
constexpr int GridSize = 8 * GridPitch - 2;

// Top-left corner, in the grid's picture, of the cell of Slot (column) and Char (row), 0 to 7.
constexpr TPoint CellOrigin(int Slot, int Char) {
  return {Slot * GridPitch, Char * GridPitch};
}

// The column or row of a tap at that coordinate of the grid; a cell's gaps belong to it.
constexpr int SlotAt(int Coordinate) {
  return Coordinate / GridPitch;
}

// The frame's window place over the marked cell: one pixel ring around it.
constexpr TPoint FramePlace(int SelSlot, int SelChar, int GridLeft, int GridTop) {
  return {SelSlot * GridPitch + GridLeft - 1, SelChar * GridPitch + GridTop - 1};
}

// The arrow keys' steps, wrapping at both ends of a row or column.
constexpr int StepBack(int Position) {
  return Position <= 0 ? 7 : Position - 1;
}
constexpr int StepOn(int Position) {
  return Position >= 7 ? 0 : Position + 1;
}

// A tap's step of a profession: the picture on screen (Shown) decides. Shown from First to 9
// steps Value one up, 10 brings it back to First; any other value is left. True when Value
// was stepped.
constexpr bool StepProfession(std::uint8_t Shown, std::uint8_t& Value, std::uint8_t First) {
  if (Shown >= First && Shown <= 9)
    ++Value;
  else if (Shown == 10)
    Value = First;
  else
    return false;
  return true;
}

// Whether the loaded database filled the entry of skill Id: a number of the table whose entry
// holds its own number.
bool SkillInUse(std::int32_t Id);

// The icon-library cell of skill Id: that of skill 0 for a number outside the table or an
// entry the loaded database did not fill.
std::int32_t SkillIconIndex(std::int32_t Id);

// Whether icon cell Index lies wholly inside a library picture of that size.
constexpr bool IconCellInside(std::int32_t Index, int LibraryWidth, int LibraryHeight) {
  return Index >= 0 && LibraryHeight >= IconSize && Index < LibraryWidth / IconSize;
}
