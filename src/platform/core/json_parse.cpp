// The parser of json (see json_text_io.h).
#include "platform/core/json_text_io.h"

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::json ParseJson(const std::string& text) { return nlohmann::json::parse(text); }

}  // namespace eng
