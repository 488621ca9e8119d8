/*
 * Decodes UTF-8 one code point at a time, giving kReplacementChar for malformed input instead of
 * failing.
 */
#include "platform/render/utf8.h"

namespace eng {

// `index` must lie inside `text`. On failure it moves by one byte only, so decoding resumes at the
// very next byte: C0 80 gives two replacements.
char32_t NextCodePoint(std::string_view text, std::size_t& index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++index;
    return kReplacementChar;
  }
  if (index + static_cast<std::size_t>(extra) >= text.size()) {  // truncated sequence
    ++index;
    return kReplacementChar;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(index + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++index;
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are rejected.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++index;
    return kReplacementChar;
  }
  index += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) out.push_back(NextCodePoint(text, i));
  return out;
}

}  // namespace eng
