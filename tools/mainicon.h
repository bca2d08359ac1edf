// The program icon and the about window's picture made from it.
#pragma once

#include <QImage>

// The program icon at Size x Size pixels (32, 24 and 16 are used), 32-bit with alpha.
QImage MainIcon(int Size);
// The about window's 20 x 24 picture: the middle 20 columns of the 24 x 24 icon on white.
QImage AboutPicture(const QImage& Icon24);
