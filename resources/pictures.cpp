#include "resources/pictures.h"

#include "resources/webaddress.h"

#include "picture_about_png.h"
#include "picture_mainicon_ico.h"
#include "picture_profs_large_png.h"
#include "picture_profs_small_png.h"
#include "picture_splash_png.h"

namespace {

std::string_view Bytes(const unsigned char* Data, std::size_t Size) {
  return {reinterpret_cast<const char*>(Data), Size};
}

} // namespace

std::string_view SplashPng() {
  return Bytes(picture_splash_png, picture_splash_png_size);
}
std::string_view ProfsSmallPng() {
  return Bytes(picture_profs_small_png, picture_profs_small_png_size);
}
std::string_view ProfsLargePng() {
  return Bytes(picture_profs_large_png, picture_profs_large_png_size);
}
std::string_view AboutPng() {
  return Bytes(picture_about_png, picture_about_png_size);
}
std::string_view MainIconIco() {
  return Bytes(picture_mainicon_ico, picture_mainicon_ico_size);
}
std::string_view WebAddress() {
  return TARVIL_WEB_ADDRESS;
}
