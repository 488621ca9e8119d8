// The printf/strtod route for float text (the browser build's) must give the
// same text as std::to_chars and accept what std::from_chars accepts: saved
// records and `prefs dump` read the same on every platform.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/float_text.h"

namespace {

// to_chars writes no terminating zero, so the string is built from the start of the buffer and the
// end pointer it returns.
std::string ToChars(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Float needs its own overload because the shortest text depends on the type: 0.1f gives 0.1, but
// widened to double it would need many more digits.
std::string ToChars(float v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(FloatText, PortableShortestMatchesToChars) {
  const double doubles[] = {0.0, -0.0, 0.1, 1.5, -2.25, 100.0, 1234567.0, 1e20, 1e21, 1e-7, 0.001,
                            123.456, 3.14159265358979, -2.5e-300, 1.0 / 3.0, 9007199254740993.0,
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
  for (double v : doubles) EXPECT_EQ(eng::portable::ShortestText(v), ToChars(v)) << v;
  const float floats[] = {0.0f, 0.1f, 1.5f, 4.0f, 16777216.0f, 1e-5f, 3.4e38f, 1.0f / 3.0f, 0.3f, 1e10f,
                          std::numeric_limits<float>::denorm_min()};
  for (float v : floats) EXPECT_EQ(eng::portable::ShortestText(v), ToChars(v)) << v;
}

// Several cases are ones where plain strtod is more lenient: it skips the space in " 1", takes the
// sign in "+1" and reads "0x10" as hexadecimal.
TEST(FloatText, PortableParseAcceptsWhatFromCharsAccepts) {
  const char* cases[] = {"1.5", "-0.25", "3", "1e3", "2.5E-2", ".5", "5.", "", " 1", "1 ", "+1", "0x10",
                         "1.5x", "1e", "-", "abc", "1,5"};
  for (const char* text : cases) {
    const std::string s = text;
    float fromChars = -7.0f;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), fromChars);
    // from_chars succeeds on a valid prefix, so "1.5x" yields 1.5 and stops at the x. Only text
    // used up to its end counts as accepted.
    const bool expected = r.ec == std::errc() && r.ptr == s.data() + s.size();
    float portable = -7.0f;
    EXPECT_EQ(eng::portable::ParseWhole(s, portable), expected) << '"' << s << '"';
    // A refused text must leave the output at its starting -7.
    EXPECT_EQ(portable, expected ? fromChars : -7.0f) << '"' << s << '"';
  }
}

}  // namespace
