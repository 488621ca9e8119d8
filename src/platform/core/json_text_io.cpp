#include "platform/core/json_text_io.h"

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::json ParseJson(const std::string& text) { return nlohmann::json::parse(text); }

nlohmann::ordered_json ParseOrderedJson(const std::string& text) { return nlohmann::ordered_json::parse(text); }

std::string DumpJson(const nlohmann::json& value, int indent, bool replaceBadUtf8) {
  using Handler = nlohmann::json::error_handler_t;
  return value.dump(indent, ' ', false, replaceBadUtf8 ? Handler::replace : Handler::strict);
}

std::string DumpJson(const nlohmann::ordered_json& value, int indent) { return value.dump(indent); }

}  // namespace eng
