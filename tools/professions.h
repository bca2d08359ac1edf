// The profession symbols of the two image lists: image 0 for no profession, then the ten
// professions in number order.
#pragma once

#include <QImage>

constexpr int ProfessionImages = 11;

// Symbol of profession 0 to 10 at Size x Size pixels, transparent around the symbol.
QImage ProfessionSymbol(int Profession, int Size);
// The eleven symbols left to right: a (11 * Size) x Size strip.
QImage ProfessionStrip(int Size);
