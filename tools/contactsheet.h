// One picture showing every generated picture at 1x and 4x, for review.
#pragma once

#include <string>

void MakeContactSheet(const std::string& IconLibrary, const std::string& PicturesFolder,
                      const std::string& OutFile);
