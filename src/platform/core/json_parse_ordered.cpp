// The parser of ordered_json (see json_text_io.h).
#include "platform/core/json_text_io.h"

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::ordered_json ParseOrderedJson(const std::string& text) { return nlohmann::ordered_json::parse(text); }

}  // namespace eng
