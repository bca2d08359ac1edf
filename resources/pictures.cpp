/*
 * Hands out the compiled-in picture bytes and the maker's web address as string views. Each
 * picture function passes on what its generated header's view function returns, and WebAddress
 * wraps the build setting TARVIL_WEB_ADDRESS.
 */
#include "resources/pictures.h"

#include "resources/webaddress.h"

#include "picture_about_png.h"
#include "picture_mainicon_ico.h"
#include "picture_profs_large_png.h"
#include "picture_profs_small_png.h"
#include "picture_splash_png.h"

std::string_view SplashPng() {
  return picture_splash_png_view();
}
std::string_view ProfsSmallPng() {
  return picture_profs_small_png_view();
}
std::string_view ProfsLargePng() {
  return picture_profs_large_png_view();
}
std::string_view AboutPng() {
  return picture_about_png_view();
}
std::string_view MainIconIco() {
  return picture_mainicon_ico_view();
}
std::string_view WebAddress() {
  return TARVIL_WEB_ADDRESS;
}
