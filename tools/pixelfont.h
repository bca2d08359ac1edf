// A 5 x 7 pixel font of capital letters, so that the icons' letters are crisp at 24 pixels
// and do not depend on the fonts of the building machine.
#pragma once

#include "mask.h"

#include <QString>

constexpr int PixelFontHeight = 7;

// Width in pixels of Text (letters 1 pixel apart); characters without a glyph count as none.
int PixelTextWidth(const QString& Text);
// Sets the letters' pixels of Text in Mask with the top-left corner at (X, Y).
void SetPixelText(TMask& Mask, int X, int Y, const QString& Text);

// The first letters of a skill's name, upper case, at most three, taken from its capitalised
// words (German articles and the like are left out); a trailing version in parentheses, such
// as "(Luxon)", keeps its letter.
QString NameInitials(const QString& Name);
