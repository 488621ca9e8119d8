#pragma once
// JSON text to values and back. The library's parser and printer are the
// largest templates it has, and each file that called them compiled its own
// copy; they are compiled once (json_parse.cpp, json_parse_ordered.cpp,
// json_text_io.cpp) for the two value types the game uses (json, whose
// objects sort their keys, and ordered_json, which keeps the document's
// order). The results and the errors thrown are the library's own.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// Throws nlohmann::json::parse_error (and out_of_range for a number no
// double can hold), as nlohmann::json::parse does.
nlohmann::json ParseJson(const std::string& text);
nlohmann::ordered_json ParseOrderedJson(const std::string& text);

// What value.dump(indent) gives; replaceBadUtf8 writes U+FFFD for bytes that
// are not UTF-8 instead of throwing type_error.
std::string DumpJson(const nlohmann::json& value, int indent = -1, bool replaceBadUtf8 = false);
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);

}  // namespace eng
