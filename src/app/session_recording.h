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
// balance, grades, switches); "frames" the number of frames the session ran.
// Every top-level key but "events" may be left out (a hand-written script).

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
  // Call before each frame, once the scene's screen size is set.
  void BeforeFrame();
  // Throws std::runtime_error when the file cannot be written.
  void Write(const std::string& path) const;

private:
  eng::Scene& scene_;
  std::uint64_t seed_;
  std::vector<eng::PrefEntry> startPrefs_;
  eng::InputRecorder recorder_;
};

struct SessionReplay {
  eng::InputScript script;
  std::optional<std::uint64_t> seed;
  std::optional<int> frames;
  std::optional<std::pair<int, int>> screen;
  std::vector<eng::PrefEntry> prefs;

  // Throws std::runtime_error naming the file and what is wrong.
  static SessionReplay Load(const std::string& path);
  // Writes the recorded start state into the store.
  void RestorePrefs(eng::PreferenceStore& store) const;
};

// The replay named by an --input option, if one is; a file that cannot be
// used is a usage error (UsageError) naming it and the fault.
std::optional<SessionReplay> LoadReplayOption(const std::optional<std::string>& path);

}  // namespace app
