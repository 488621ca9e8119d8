// Replaying a recorded session: reading the recording back (replay.Load),
// checking it against the level data at hand, and restoring its store.
#include "app/session_recording.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/command.h"
#include "platform/core/json_text_io.h"

namespace app {

namespace {

// Accepts an entry only if its value fits the declared type, so a bad one stops the load instead
// of being converted silently. The index, counted from 0, goes into the message to locate the
// entry in the file.
eng::PrefEntry PrefFromJson(const nlohmann::json& j, size_t index) {
  auto bad = [&](const std::string& what) -> std::runtime_error {
    return std::runtime_error("\"prefs\" entry " + std::to_string(index) + ": " + what);
  };
  if (!j.is_object() || !j.contains("key") || !j["key"].is_string() || !j.contains("type") || !j["type"].is_string() ||
      !j.contains("value"))
    throw bad("needs \"key\", \"type\" and \"value\"");
  eng::PrefEntry e;
  e.key = j["key"].get<std::string>();
  const std::string type = j["type"].get<std::string>();
  const nlohmann::json& v = j["value"];
  // The range is tested in 64 bits before narrowing: 2147483647 passes, while 2147483648 is
  // refused rather than wrapped to a negative int.
  if (type == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX) {
    e.type = eng::PrefType::Int;
    e.intValue = v.get<int>();
  } else if (type == "float" && v.is_number() && std::abs(v.get<double>()) <= FLT_MAX) {
    e.type = eng::PrefType::Float;
    e.floatValue = v.get<float>();
  } else if (type == "string" && v.is_string()) {
    e.type = eng::PrefType::String;
    e.stringValue = v.get<std::string>();
  } else {
    throw bad("\"" + e.key + "\" has no " + type + " value of that type (int within 32 bits, float or string)");
  }
  return e;
}

}  // namespace

// Reads the whole file, parses it, then checks each optional key before converting it. An absent
// key leaves its optional empty, which callers can tell from a given 0. The inner checks throw
// messages without the file name, and the final handler puts the path in front.
SessionReplay SessionReplay::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open input script");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = eng::ParseJson(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  }
  try {
    SessionReplay replay{eng::InputScript::Parse(doc), {}, {}, {}, {}, {}, false};
    if (doc.contains("seed")) {
      // The parser stores a whole number without a sign as unsigned, so 12 passes while -1 and
      // 12.0 are refused.
      if (!doc["seed"].is_number_unsigned()) throw std::runtime_error("\"seed\" must be a whole number from 0");
      replay.seed = doc["seed"].get<std::uint64_t>();
    }
    if (doc.contains("frames")) {
      // The upper limit also keeps the value within an int for the conversion below.
      if (!doc["frames"].is_number_unsigned() || doc["frames"].get<std::uint64_t>() > 100'000'000)
        throw std::runtime_error("\"frames\" must be a whole number from 0 to 100000000");
      replay.frames = doc["frames"].get<int>();
    }
    if (doc.contains("screen")) {
      const auto& s = doc["screen"];
      auto dimension = [](const nlohmann::json& v) {
        return v.is_number_unsigned() && v.get<std::uint64_t>() >= 1 && v.get<std::uint64_t>() <= 16384;
      };
      // The size is tested before the elements are read, so s[0] and s[1] exist by the time
      // dimension looks at them.
      if (!s.is_array() || s.size() != 2 || !dimension(s[0]) || !dimension(s[1]))
        throw std::runtime_error("\"screen\" must be [width, height], each from 1 to 16384");
      replay.screen = std::make_pair(s[0].get<int>(), s[1].get<int>());
    }
    if (doc.contains("data")) {
      if (!doc["data"].is_string()) throw std::runtime_error("\"data\" must be the digest of the level data, a string");
      replay.dataDigest = doc["data"].get<std::string>();
    }
    if (doc.contains("prefs")) {
      if (!doc["prefs"].is_array()) throw std::runtime_error("\"prefs\" must be an array");
      // Set by the key's presence, even for an empty array. ReplayFitsData uses it to decide
      // whether a missing digest deserves a note.
      replay.recorded = true;
      for (size_t i = 0; i < doc["prefs"].size(); ++i) replay.prefs.push_back(PrefFromJson(doc["prefs"][i], i));
    }
    return replay;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

// Yields true when there is no digest to compare or when the two are equal. On a mismatch it warns
// in either case, and force alone decides the result.
bool ReplayFitsData(const SessionReplay& replay, const std::string& path, const std::string& digest, bool force) {
  if (!replay.dataDigest) {
    // A hand-written script is not expected to have a digest, so it passes without a note.
    if (replay.recorded)
      std::fprintf(stderr, "tracklayer: note: %s holds no digest of the level data it was played with (an older "
                   "recording); it replays as it is\n", path.c_str());
    return true;
  }
  if (*replay.dataDigest == digest) return true;
  std::fprintf(stderr, "tracklayer: warning: %s was recorded with other level data (%s, here %s): the level templates "
               "or upgrade tables changed, so it would replay to another result%s\n",
               path.c_str(), replay.dataDigest->c_str(), digest.c_str(), force ? "; replaying anyway (--force)" : "; --force replays it anyway");
  return force;
}

// No path means no replay and is not an error. Any standard exception from Load becomes a
// UsageError with the same message, so a bad file is reported like a bad argument.
std::optional<SessionReplay> LoadReplayOption(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  try {
    return SessionReplay::Load(*path);
  } catch (const std::exception& e) {
    throw UsageError{e.what()};
  }
}

// Sets the recorded keys one by one in file order and does not clear the store first. Keys the
// recording lacks keep what the store already holds, so an exact replay needs a store without
// leftovers.
void SessionReplay::RestorePrefs(eng::PreferenceStore& store) const {
  for (const eng::PrefEntry& e : prefs) {
    switch (e.type) {
      case eng::PrefType::Int: store.SetInt(e.key, e.intValue); break;
      case eng::PrefType::Float: store.SetFloat(e.key, e.floatValue); break;
      case eng::PrefType::String: store.SetString(e.key, e.stringValue); break;
    }
  }
}

}  // namespace app
