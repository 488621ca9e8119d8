/*
 * Writes a played session to a JSON file that SessionReplay::Load can read back. The recorder
 * holds the seed and starting preferences from construction and gathers input through the scene's
 * InputRecorder; BeforeFrame adds the screen size, and Write assembles the document at the end.
 * CheckRecordingPath is a separate early test of the destination.
 */
#include "app/session_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/command.h"
#include "platform/core/json_text_io.h"
#include "platform/core/scene.h"

namespace app {

namespace {

// The type is stored beside the value because a JSON number such as 2 does not say whether it was
// an int or a float preference. PrefFromJson reads this form.
nlohmann::json PrefJson(const eng::PrefEntry& e) {
  nlohmann::json j = {{"key", e.key}, {"type", eng::PrefTypeName(e.type)}};
  switch (e.type) {
    case eng::PrefType::Int: j["value"] = e.intValue; break;
    case eng::PrefType::Float: j["value"] = e.floatValue; break;
    case eng::PrefType::String: j["value"] = e.stringValue; break;
  }
  return j;
}

}  // namespace

SessionRecorder::SessionRecorder(eng::Scene& scene, std::uint64_t seed, std::vector<eng::PrefEntry> startPrefs)
    : scene_(scene), seed_(seed), startPrefs_(std::move(startPrefs)), recorder_(scene) {}

void SessionRecorder::BeforeFrame() { recorder_.NoteScreen(scene_.ScreenWidth(), scene_.ScreenHeight()); }

void SessionRecorder::Write(const std::string& path) const {
  nlohmann::json doc;
  doc["seed"] = seed_;
  doc["frames"] = scene_.GetTime().FrameCount();
  // The current size is a fallback for a session without a screen event; otherwise the first such
  // event replaces it.
  doc["screen"] = {scene_.ScreenWidth(), scene_.ScreenHeight()};
  // The size at the first frame is the one the scene loaded with.
  for (const auto& e : recorder_.Events())
    if (e["type"] == "screen") {
      doc["screen"] = {e["width"], e["height"]};
      break;
    }
  // Left out when no digest was set, so the replay sees a missing digest rather than an empty one
  // that would not match.
  if (!dataDigest_.empty()) doc["data"] = dataDigest_;
  // Written even when empty, because Load takes the presence of "prefs" as the sign of a recorded
  // session.
  doc["prefs"] = nlohmann::json::array();
  for (const eng::PrefEntry& e : startPrefs_) doc["prefs"].push_back(PrefJson(e));
  doc["events"] = recorder_.Events();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // One event a line: readable, and diffs of two recordings line up.
  out << "{\n";
  // Each of these lines can end in a comma because "events" always follows.
  for (const char* key : {"seed", "frames", "screen", "data", "prefs"})
    if (doc.contains(key)) out << "  \"" << key << "\": " << eng::DumpJson(doc[key], -1, true) << ",\n";
  out << "  \"events\": [";
  const auto& events = doc["events"];
  for (size_t i = 0; i < events.size(); ++i) out << (i ? ",\n    " : "\n    ") << eng::DumpJson(events[i]);
  out << "\n  ]\n}\n";
  // Closing flushes the buffer, so a disk that fills up at the last moment is caught by the check
  // below.
  out.close();
  if (!out) throw std::runtime_error(path + ": cannot write the recording");
}

void CheckRecordingPath(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code, the queries return false on failure instead of throwing a
  // filesystem_error.
  std::error_code ec;
  const fs::path target(path);
  if (fs::is_directory(target, ec)) throw UsageError{"--record " + path + ": is a folder"};
  // A bare name such as run.json has an empty parent path, which stands for the current folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, ec)) throw UsageError{"--record " + path + ": the folder " + folder.string() + " does not exist"};
  // An existing file must itself be writable; a new one needs a writable folder to be created in.
  const fs::path& writable = fs::exists(target, ec) ? target : folder;
  if (::access(writable.c_str(), W_OK) != 0)
    throw UsageError{"--record " + path + ": " + writable.string() + " cannot be written (" + std::strerror(errno) + ")"};
}

}  // namespace app
