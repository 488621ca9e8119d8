#pragma once
// UTF-8 decoding for text drawing. Malformed bytes decode as U+FFFD, one
// replacement per bad byte, so a broken string still shows where it broke.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[index] and moves index past it.
char32_t NextCodePoint(std::string_view text, std::size_t& index);
std::u32string DecodeUtf8(std::string_view text);

}  // namespace eng
