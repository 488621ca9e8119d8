#pragma once
// Floating-point numbers to and from text: the shortest text that reads back
// as the same value, and a strict whole-string parse (no spaces, no '+', no
// hex), as std::to_chars / std::from_chars do. The browser build's libc++
// (clang 14) has those only for integers, so there the same results come from
// printf and strtod.

#include <string>
#include <string_view>

namespace eng {

std::string ShortestText(double value);
std::string ShortestText(float value);
// True when all of `text` is one number; `value` is untouched otherwise.
bool ParseWhole(std::string_view text, float& value);

// The printf/strtod route the functions above take where std::to_chars has
// no floating-point overloads; built everywhere so it is tested everywhere.
namespace portable {
std::string ShortestText(double value);
std::string ShortestText(float value);
bool ParseWhole(std::string_view text, float& value);
}  // namespace portable

}  // namespace eng
