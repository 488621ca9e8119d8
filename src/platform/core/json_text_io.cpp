// The printers. The two parsers, the largest part, have a file each
// (json_parse.cpp, json_parse_ordered.cpp), so no one file takes long to build.
#include "platform/core/json_text_io.h"

#include <nlohmann/json.hpp>

namespace eng {

std::string DumpJson(const nlohmann::json& value, int indent, bool replaceBadUtf8) {
  using Handler = nlohmann::json::error_handler_t;
  return value.dump(indent, ' ', false, replaceBadUtf8 ? Handler::replace : Handler::strict);
}

std::string DumpJson(const nlohmann::ordered_json& value, int indent) { return value.dump(indent); }

}  // namespace eng
