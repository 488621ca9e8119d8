#pragma once
// The text form our data files use: objects indented two spaces a level,
// small flat objects and lists of plain values kept on one line, lists of
// such lists one per line. Keys stay in document order.

#include <string>

#include <nlohmann/json_fwd.hpp>

std::string CompactJsonText(const nlohmann::ordered_json& value, int indent = 0);
