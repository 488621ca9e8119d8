#include "progress/game_data.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/float_text.h"

namespace game_data {

namespace {

std::string DecimalText(Decimal v) {
  if (!std::isfinite(v)) return "0";
  if (std::floor(v) == v && std::fabs(v) < 9e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
  }
  char buf[64];
  std::string s = eng::ShortestText(v);
  if (s.find('e') == std::string::npos) return s;
  // Spell out what the shortest form wrote with an exponent.
  std::snprintf(buf, sizeof buf, "%.20f", v);
  s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

bool ReadDecimal(const nlohmann::json& o, const char* key, Decimal& out, std::string& reason) {
  if (!o.contains(key)) return true;
  if (!o[key].is_number()) {
    reason = std::string("\"") + key + "\" is not a number";
    return false;
  }
  out = o[key].get<double>();
  return true;
}

}  // namespace

std::string ToJson(const GameData& data) {
  return "{\"player\":{\"TurnSpeed\":" + DecimalText(data.player.TurnSpeed) +
         ",\"Speed\":" + DecimalText(data.player.Speed) + ",\"Money\":" + std::to_string(data.player.Money) + "}}";
}

bool FromJson(const std::string& text, GameData& out, std::string& reason) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    reason = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("player") || !doc["player"].is_object()) {
    reason = "no \"player\" record";
    return false;
  }
  const auto& p = doc["player"];
  GameData d;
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
    d.player.Money = static_cast<int>(v);
  }
  out = d;
  return true;
}

}  // namespace game_data
