// The program's pictures as the build drew them, compiled in: the bytes of each file, unchanged.
// No Qt here: the windows register these bytes in the resource list and load them from there.
#pragma once

#include <string_view>

// The splash picture: PNG, 216 x 199, 24-bit colour, no transparency. Its progress frame runs
// from (36, 46) to (155, 51); the progress line fits inside from (38, 48), 116 pixels long.
std::string_view SplashPng();
// The profession image lists as strips of 11 images left to right (image 0 no profession,
// then the ten professions in number order): PNG, 32-bit with alpha.
std::string_view ProfsSmallPng(); // 176 x 16: eleven 16 x 16 images (ProfsSmall)
std::string_view ProfsLargePng(); // 352 x 32: eleven 32 x 32 images (ProfsLarge)
// The about window's picture: PNG, 20 x 24, 24-bit colour: the middle 20 columns of the
// program icon's 24 x 24 image laid on white.
std::string_view AboutPng();
// The program icon "MAINICON": an icon file with 32 x 32, 24 x 24 and 16 x 16 images at
// 32 bits per pixel.
std::string_view MainIconIco();
// The maker's web address (the build setting TARVIL_WEB_ADDRESS): written along the splash
// picture's right edge and the second caption of the picture of the team build.
std::string_view WebAddress();
