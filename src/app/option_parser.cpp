/*
 * Looks options up by name in the argument list, in whatever order the caller asks, and marks what
 * it uses in taken_. Int, Number and Size fetch their text through Value and then check it, giving
 * nullopt for an absent option and UsageError for a bad one. RejectRest belongs after all other
 * lookups, since it refuses whatever is still unmarked.
 */
#include "app/option_parser.h"

#include <charconv>
#include <cstdlib>

namespace app {

// Takes one occurrence per call, so a repeated flag stays unmarked and RejectRest refuses it.
bool OptionParser::Flag(const std::string& name) {
  for (size_t i = 0; i < args_.size(); ++i)
    if (!taken_[i] && args_[i] == name) {
      taken_[i] = true;
      return true;
    }
  return false;
}

std::optional<std::string> OptionParser::Value(const std::string& name) {
  for (size_t i = 0; i < args_.size(); ++i) {
    if (taken_[i] || args_[i] != name) continue;
    if (i + 1 >= args_.size()) throw UsageError{name + " needs a value"};
    // The value is marked along with its name, so later lookups cannot mistake it for an option.
    taken_[i] = taken_[i + 1] = true;
    return args_[i + 1];
  }
  return std::nullopt;
}

std::optional<int> OptionParser::Int(const std::string& name, int min) {
  const auto text = Value(name);
  if (!text) return std::nullopt;
  int v = 0;
  const auto r = std::from_chars(text->data(), text->data() + text->size(), v);
  // Parsing stops at the first character that does not fit, so "12x" fails the end test, while a
  // number too large for int sets ec.
  if (r.ec != std::errc() || r.ptr != text->data() + text->size() || v < min)
    throw UsageError{name + " takes a whole number of at least " + std::to_string(min) + ", not '" + *text + "'"};
  return v;
}

std::optional<double> OptionParser::Number(const std::string& name, double min, double max) {
  const auto text = Value(name);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  // Empty text would pass the end test, so it is checked first. The range test is negated so that
  // NaN, which fails every comparison, is refused too.
  if (text->empty() || *end != '\0' || !(v >= min && v <= max))
    throw UsageError{name + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
                     *text + "'"};
  return v;
}

std::optional<std::pair<int, int>> OptionParser::Size(const std::string& name) {
  const auto text = Value(name);
  if (!text) return std::nullopt;
  const size_t x = text->find('x');
  int w = 0, h = 0;
  // For "540x960" the x is at index 3, giving w 540 and h 960. A missing or overflowing part
  // leaves its number at 0, which the test for positive sizes refuses.
  const bool ok = x != std::string::npos &&
                  std::from_chars(text->data(), text->data() + x, w).ptr == text->data() + x &&
                  std::from_chars(text->data() + x + 1, text->data() + text->size(), h).ptr == text->data() + text->size() &&
                  w > 0 && h > 0 && w <= 16384 && h <= 16384;
  if (!ok) throw UsageError{name + " takes WIDTHxHEIGHT, e.g. 540x960, not '" + *text + "'"};
  return std::make_pair(w, h);
}

void OptionParser::RejectRest() const {
  for (size_t i = 0; i < args_.size(); ++i)
    if (!taken_[i]) throw UsageError{"unknown argument '" + args_[i] + "' (see 'tracklayer " + command_ + " --help')"};
}

}  // namespace app
