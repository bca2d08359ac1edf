# Writes the bytes of IN as a C++ array SYMBOL into OUT_CPP, with its header OUT_H.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line every 16 bytes keeps the generated file readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT_H} "#pragma once\n#include <cstddef>\n#include <string_view>\nextern const unsigned char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n// The bytes as a view, as the resource list takes them.\ninline std::string_view ${SYMBOL}_view() {\n  return {reinterpret_cast<const char*>(${SYMBOL}), ${SYMBOL}_size};\n}\n")
file(WRITE ${OUT_CPP} "#include \"${SYMBOL}.h\"\nalignas(4) extern const unsigned char ${SYMBOL}[] = {\n${bytes}0x00};\nextern const std::size_t ${SYMBOL}_size = ${size};\n")
