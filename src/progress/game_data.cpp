#include "progress/game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/float_text.h"
#include "platform/core/json_text_io.h"

namespace game_data {

namespace {

std::string DecimalText(Decimal v) {
  if (!std::isfinite(v)) return "0";
  if (std::floor(v) == v && std::fabs(v) < 9e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
  }
  std::string s = eng::ShortestText(v);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  // Spell out the shortest form's digits without the exponent, moving the
  // decimal point: every digit kept, so the text reads back to the same value.
  const bool negative = s[0] == '-';
  std::string digits;
  int point = -1;  // digits before the decimal point in the mantissa
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (s[i] == '.') point = static_cast<int>(digits.size());
    else digits += s[i];
  }
  if (point < 0) point = static_cast<int>(digits.size());
  point += std::stoi(s.substr(e + 1));
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return negative ? "-" + out : out;
}

bool ReadDecimal(const nlohmann::json& o, const char* key, Decimal& out, std::string& reason) {
  if (!o.contains(key)) return true;
  if (!o[key].is_number()) {
    reason = std::string("\"") + key + "\" is not a number";
    return false;
  }
  const double v = o[key].get<double>();
  // The game reads these as floats: anything beyond would not convert.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    reason = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = v;
  return true;
}

}  // namespace

GameData Default() {
  GameData d;
  d.player.Speed = 4;
  d.player.Money = 0;
  d.player.TurnSpeed = 1.5;
  return d;
}

void Credit(Player& player, int amount) {
  const long long sum = static_cast<long long>(player.Money) + amount;
  player.Money = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string ToJson(const GameData& data) {
  std::string text;
  ToJson(data, text);
  return text;
}

void ToJson(const GameData& data, std::string& out) {
  // Appended piece by piece into the caller's buffer: a save per coin then
  // allocates nothing once the buffer has grown (the decimals' texts are
  // short enough to live inside their strings).
  char money[16];
  const auto end = std::to_chars(money, money + sizeof money, data.player.Money).ptr;
  out.clear();
  out.append("{\"player\":{\"TurnSpeed\":").append(DecimalText(data.player.TurnSpeed));
  out.append(",\"Speed\":").append(DecimalText(data.player.Speed));
  out.append(",\"Money\":").append(money, end).append("}}");
}

bool FromJson(const std::string& text, GameData& out, std::string& reason) {
  nlohmann::json doc;
  try {
    doc = eng::ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers no double can hold (1e400) alike.
    reason = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("player") || !doc["player"].is_object()) {
    reason = "no \"player\" record";
    return false;
  }
  const auto& p = doc["player"];
  GameData d = Default();
  if (!ReadDecimal(p, "TurnSpeed", d.player.TurnSpeed, reason) || !ReadDecimal(p, "Speed", d.player.Speed, reason))
    return false;
  if (p.contains("Money")) {
    const auto& m = p["Money"];
    const bool whole = m.is_number_integer() || (m.is_number_float() && std::floor(m.get<double>()) == m.get<double>());
    if (!whole) {
      reason = "\"Money\" is not a whole number";
      return false;
    }
    const double v = m.get<double>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      reason = "\"Money\" is out of range";
      return false;
    }
    d.player.Money = std::max(0, static_cast<int>(v));
  }
  out = d;
  return true;
}

}  // namespace game_data
