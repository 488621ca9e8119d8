/*
 * Turns a JSON tree into text by recursion. Each call handles one node: a container of plain
 * values goes on one line where the rules allow, other containers open a block and hand their
 * members back to CompactJsonText, and plain values go straight to eng::DumpJson. Keys pass
 * through DumpJson as well, so they are quoted and escaped like string values.
 */
#include "tools/json_text.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"

namespace {

bool IsFlat(const nlohmann::ordered_json& v) { return !v.is_object() && !v.is_array(); }

// Looks one level down only, and holds for an empty container, which therefore prints as {} or [].
bool AllFlat(const nlohmann::ordered_json& v) {
  for (const auto& e : v)
    if (!IsFlat(e)) return false;
  return true;
}

// A flat object on one line, spaced as our generators write it: {"a": 1, "b": [1, 2]}.
std::string FlatObject(const nlohmann::ordered_json& value) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, v] : value.items()) {
    out += (first ? "" : ", ") + eng::DumpJson(nlohmann::ordered_json(key)) + ": " + eng::DumpJson(v);
    first = false;
  }
  return out + "}";
}

}  // namespace

std::string CompactJsonText(const nlohmann::ordered_json& value, int indent) {
  const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
  if (value.is_object()) {
    if (AllFlat(value)) {
      const std::string flat = FlatObject(value);
      // The limit counts the object's own text, not its indent or key: 69 characters stay on one
      // line, 70 go to the block form.
      if (flat.size() < 70) return flat;
    }
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, v] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + "  " + eng::DumpJson(nlohmann::ordered_json(key)) + ": " + CompactJsonText(v, indent + 1);
    }
    return out + "\n" + pad + "}";
  }
  if (value.is_array()) {
    // Unlike flat objects, flat arrays have no length limit.
    if (AllFlat(value)) {
      std::string out = "[";
      for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + eng::DumpJson(value[i]);
      return out + "]";
    }
    std::string out = "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto& e = value[i];
      const bool flatList = e.is_array() && AllFlat(e);
      out += (i ? ",\n" : "") + pad + "  " + CompactJsonText(e, flatList ? 0 : indent + 1);
    }
    return out + "\n" + pad + "]";
  }
  return eng::DumpJson(value);
}
