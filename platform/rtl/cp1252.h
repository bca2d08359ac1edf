// Windows-1252, the handheld's ANSI code page, in which the skill databases are written.
#pragma once

#include <string>
#include <string_view>

// The code point of a Windows-1252 byte: 0x00-0x7F and 0xA0-0xFF stand for themselves,
// 0x80-0x9F for the code page's characters there, and the five unassigned positions 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D for the code point of the same value.
char32_t CP1252CodePoint(unsigned char Byte);
// Appends the UTF-8 form of the Windows-1252 text S to Out.
void AppendCP1252ToUTF8(std::string& Out, std::string_view S);
std::string CP1252ToUTF8(std::string_view S);
