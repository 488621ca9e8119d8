/*
 * Turns floating-point numbers into the shortest text that reads back as the same value, and
 * parses a float only if the whole text is a number. The public functions use to_chars and
 * from_chars where the standard library supports them for floating point, and otherwise forward to
 * the portable versions, which are compiled either way.
 */
#include "platform/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {

namespace portable {
namespace {
// The unused second parameter selects the precision: 0.1f reads back from "0.1" as a float, but
// not as a double.
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

// The fewest significant digits that read back exactly, then whichever of the
// fixed and the exponent form is shorter (fixed on a tie), as to_chars does.
template <typename T>
std::string Shortest(T value, int maxDigits) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  char sci[64];
  int digits = 1;
  // The last count is not tested, since 9 digits always suffice for a float and 17 for a double.
  // The text is therefore printed again after the loop.
  for (; digits < maxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadBack(sci, value) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
  const char* e = std::strchr(sci, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[400];
  // For 0.1, one digit and exponent -1 give one decimal, and "0.1" beats "1e-01". For 1e10 the
  // fixed form has 11 characters, so "1e+10" wins.
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
  return std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value, 17); }
std::string ShortestText(float value) { return Shortest(value, 9); }

bool ParseWhole(std::string_view text, float& value) {
  // Leading plus signs, blanks and hex are accepted by strtof but not by from_chars, so they are
  // refused first.
  if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t') return false;
  if (text.find_first_of("xX \t\n") != std::string_view::npos) return false;
  // A string_view need not end in a null, which strtof requires.
  const std::string copy(text);
  char* end = nullptr;
  const float v = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  value = v;
  return true;
}
}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::string ShortestText(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating null; r.ptr marks the end.
  return std::string(buf, r.ptr);
}

std::string ShortestText(float value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool ParseWhole(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  float v = 0.0f;
  const auto r = std::from_chars(text.data(), end, v);
  // Both tests matter: "1.5x" parses without error but stops at the x. On failure the caller's
  // value is left untouched.
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = v;
  return true;
}
#else
std::string ShortestText(double value) { return portable::ShortestText(value); }
std::string ShortestText(float value) { return portable::ShortestText(value); }
bool ParseWhole(std::string_view text, float& value) { return portable::ParseWhole(text, value); }
#endif

}  // namespace eng
