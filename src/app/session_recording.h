#pragma once
// A played session kept as an input script that replays it exactly: the
// frame-timed input events plus what the replay needs to start where the
// session started.
//
//   { "seed": 12, "frames": 900, "screen": [540, 960],
//     "prefs": [ {"key": "LevelNum", "type": "int", "value": 2}, ... ],
//     "events": [ {"frame": 1, "type": "screen", "width": 540, "height": 960}, ... ] }
//
// "prefs" is the preference store as it was when the scene loaded (level,
// balance, grades, switches); "frames" the number of frames the session ran;
// "data" the digest of the level data it played (data_digest.h), which a
// replay compares with its own. Every top-level key but "events" may be left
// out (a hand-written script; recordings made before the digest).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/input_recorder.h"
#include "platform/loop/input_script.h"
#include "platform/prefs/preference_store.h"

namespace app {

class SessionRecorder {
public:
  // Starts noting the scene's input; `startPrefs` is the store's content at load.
  SessionRecorder(eng::Scene& scene, std::uint64_t seed, std::vector<eng::PrefEntry> startPrefs);
  // The digest of the data the session plays (DataDigest), kept as "data".
  void SetDataDigest(std::string digest) { dataDigest_ = std::move(digest); }
  // Call before each frame, once the scene's screen size is set.
  void BeforeFrame();
  // Throws std::runtime_error when the file cannot be written.
  void Write(const std::string& path) const;

private:
  eng::Scene& scene_;
  std::uint64_t seed_;
  std::vector<eng::PrefEntry> startPrefs_;
  std::string dataDigest_;
  eng::InputRecorder recorder_;
};

struct SessionReplay {
  eng::InputScript script;
  std::optional<std::uint64_t> seed;
  std::optional<int> frames;
  std::optional<std::pair<int, int>> screen;
  std::vector<eng::PrefEntry> prefs;
  std::optional<std::string> dataDigest;  // "data"
  bool recorded = false;                  // made by play --record (it has "prefs"), not written by hand

  // Throws std::runtime_error naming the file and what is wrong.
  static SessionReplay Load(const std::string& path);
  // Writes the recorded start state into the store.
  void RestorePrefs(eng::PreferenceStore& store) const;
};

// Refuses (UsageError) a --record FILE that could not be written at the
// end: a folder that does not exist or cannot be written, or FILE a folder.
void CheckRecordingPath(const std::string& path);

// Whether the replay may go on against the data at hand (`digest`): a
// recording of other data is reported on standard error and refused unless
// `force`; one without a digest replays with a note. `path` names it.
bool ReplayFitsData(const SessionReplay& replay, const std::string& path, const std::string& digest, bool force);

// The replay named by an --input option, if one is; a file that cannot be
// used is a usage error (UsageError) naming it and the fault.
std::optional<SessionReplay> LoadReplayOption(const std::optional<std::string>& path);

}  // namespace app
