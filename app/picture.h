// The picture of the team build: its layout, its drawing, its file and the viewer.
#pragma once

#include <string>

#include "platform/lcl/graphics.h"

class TMainForm;

constexpr int TeamPictureWidth = 240;
constexpr int TeamPictureHeight = 223;

// Top-left corners in the picture; Character and Slot count from 1. The grid stands where
// the window's grid stands; every row's profession pictures stand alike, unlike on screen.
constexpr TPoint PictureSkillCorner(int Character, int Slot) {
  return {32 + 26 * (Slot - 1), 2 + 26 * (Character - 1)};
}
constexpr TPoint PicturePrimaryCorner(int Character) {
  return {2, 4 + 26 * (Character - 1)};
}
constexpr TPoint PictureSecondaryCorner(int Character) {
  return {10, 8 + 26 * (Character - 1)};
}
// The two captions, where the window's title label stands.
constexpr TPoint PictureCaptionCorner{2, 211};
constexpr TPoint PictureWebAddressCorner{151, 211};
constexpr TColor PictureCaptionColor = 0xB0B0B0;
constexpr TFont PictureCaptionFont{PictureCaptionColor, -9, true};
inline constexpr char PictureCaption[] = "Tarvil (Windows Mobile)";

// Draws the picture of Form's Team into Picture, 240 x 223: the skill icons through
// DrawSkillIcon, the 16 x 16 profession images of ProfsSmall (primary over secondary,
// image 0 for no profession) and the two captions.
void DrawTeamPicture(TMainForm& Form, TBitmap& Picture);

// The folder the picture file goes into, with its trailing "/": "TMP" when set and not
// empty, else "TMPDIR" when set and not empty, else "/tmp".
std::string PictureFolder();
// The picture viewer of the program folder, by its full path.
std::string PictureViewer();

// Writes Picture into a new file "trvlscrn*.png" of PictureFolder(), starts the viewer with
// its path and waits until the viewer has ended; the file is deleted afterwards, also when
// the viewer cannot be started. Raises EFCreateError (file) or EOSError (viewer).
void ShowPictureInViewer(const TBitmap& Picture);
