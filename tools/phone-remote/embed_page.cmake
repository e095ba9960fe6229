# Writes the phone page into a C++ source as bytes, so the program serves
# exactly the file in the tree without reading anything at run time.
# usage: cmake -DINPUT=page.html -DOUTPUT=PhonePage.cpp -P embed_page.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from page.html at build time; edit that file instead.
#include \"PhonePage.h\"

namespace {
const char kBytes[] = {
    ${bytes}
};
}  // namespace

std::string_view phonePage() { return std::string_view(kBytes, ${size}); }
")
