// Strict UTF-8 decoding for type: every byte sequence gives code points, an
// ill-formed one gives U+FFFD, and nothing is read past the end.
#pragma once

#include <cstddef>
#include <string>

// The code point that replaces ill-formed input.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at text[*at] and moves *at past it; *at must
// be below text.size(). An ill-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, a value above U+10FFFF, a sequence cut short)
// gives kReplacementCharacter once for its longest well-formed start, or for
// one byte, as Unicode recommends, so *at always moves on.
char32_t ofNextCodePoint(const std::string& text, std::size_t* at);
