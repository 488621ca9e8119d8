// A session recorded with every kind of input replays to the same report,
// from the saved game it started with; recordings that are damaged are refused.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "build_info.h"
#include "app/game_host.h"
#include "app/run_report.h"
#include "app/session_recording.h"
#include "foundation/name_code.h"
#include "platform/core/json_text_io.h"
#include "platform/loop/headless_loop.h"
#include "process_run.h"
#include "temp_dir.h"
#include "tools/route_bot.h"

using eng::Vec2;

namespace {

constexpr int kFrames = 1500;

// The played session: the bot starts and steers, then lets go, and keys, the
// gamepad and a touch drag take turns; a lost focus lets everything go.
void Play(eng::Scene& scene, RouteBot& bot, int frame) {
  eng::Input& in = scene.GetInput();
  const Vec2 middle(scene.ScreenWidth() * 0.5f, scene.ScreenHeight() * 0.6f);
  if (frame < 500) bot.BeforeFrame(scene);
  if (frame == 500 && in.GetMouseButton(0)) in.MouseUp(0, in.MousePosition());
  if (frame == 520) in.KeyDown(eng::Key::Right);
  if (frame == 560) in.KeyUp(eng::Key::Right);
  if (frame >= 580 && frame < 620) in.PadAxisMotion(eng::PadAxis::LeftX, -0.2f - 0.01f * float(frame - 580));
  if (frame == 620) in.PadAxisMotion(eng::PadAxis::LeftX, 0.0f);
  if (frame == 640) in.PadButtonDown(eng::PadButton::DPadRight);
  if (frame == 650) in.PadRemoved();
  if (frame == 660) in.TouchDown(0, middle);
  if (frame > 660 && frame < 690) in.TouchMove(0, middle + Vec2(1.5f * float(frame - 660), 0.0f));
  if (frame == 690) {
    in.TouchUp(0, middle + Vec2(45.0f, 0.0f));
    in.TouchDown(0, middle);  // down and up within one frame: a tap the replay must keep in this frame
    in.TouchUp(0, middle);
  }
  if (frame == 700) in.KeyDown(eng::Key::Left);
  if (frame == 720) in.Clear();
}

}  // namespace

TEST(SessionReplay, ARecordedSessionReplaysToTheSameReport) {
  TempDir dir("tl_replay");
  const std::string path = dir.File("session.json");
  nlohmann::json recorded;
  {
    std::vector<eng::PrefEntry> startPrefs;
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.seed = 4242;
    options.screenWidth = 540;
    options.screenHeight = 960;
    // Not a fresh game: another level and a faster speed grade.
    options.beforeLoad = [&](eng::PreferenceStore& store) {
      store.SetInt(NameCode::LevelNum, 2);
      store.SetInt(NameCode::PreSpeedGrade, 3);
      startPrefs = store.Entries();
    };
    app::GameHost host(options);
    eng::Scene& scene = host.GetScene();
    app::SessionRecorder recorder(scene, options.seed, startPrefs);
    app::RunReport report(scene);
    RouteBot bot;
    eng::HeadlessLoop loop(scene);
    loop.SetBeforeFrame([&](eng::Scene& s) {
      Play(s, bot, s.GetTime().FrameCount() + 1);
      recorder.BeforeFrame();
    });
    loop.Run(kFrames, [&] {
      report.AfterFrame();
      return false;
    });
    recorded = report.ToJson();
    recorder.Write(path);
  }
  ASSERT_GT(recorded["railsLaid"].get<int>(), 10) << eng::DumpJson(recorded);

  app::SessionReplay replay = app::SessionReplay::Load(path);
  ASSERT_EQ(replay.frames, kFrames);
  ASSERT_EQ(replay.seed, 4242u);
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.seed = *replay.seed;
  std::tie(options.screenWidth, options.screenHeight) = replay.screen.value();
  options.beforeLoad = [&](eng::PreferenceStore& store) { replay.RestorePrefs(store); };
  app::GameHost host(options);
  app::RunReport report(host.GetScene());
  eng::HeadlessLoop loop(host.GetScene());
  loop.SetScript(&replay.script);
  loop.Run(*replay.frames, [&] {
    report.AfterFrame();
    return false;
  });
  EXPECT_TRUE(replay.script.Finished());
  EXPECT_EQ(report.ToJson(), recorded) << "replayed:\n" << eng::DumpJson(report.ToJson()) << "\nrecorded:\n" << eng::DumpJson(recorded);
  EXPECT_EQ(report.ToJson()["level"], 2);
}

TEST(SessionReplay, DamagedRecordingsAreRefusedWithTheirFault) {
  TempDir dir("tl_replay_bad");
  const struct {
    const char* doc;
    const char* fault;
  } cases[] = {
      {R"({"seed": -1, "events": []})", "\"seed\""},
      {R"({"frames": 2.5, "events": []})", "\"frames\""},
      {R"({"screen": [0, 960], "events": []})", "\"screen\""},
      {R"({"prefs": [{"key": "LevelNum", "type": "int", "value": "two"}], "events": []})", "LevelNum"},
      {R"({"prefs": [{"key": "f", "type": "float", "value": 1e300}], "events": []})", "\"f\""},
      {R"({"events": [{"frame": 1, "type": "padpress", "pad": "Z"}]})", "gamepad button"},
      {R"({"events": [{"frame": 1, "type": "padaxis", "axis": "LeftX", "value": 1.5}]})", "-1..1"},
      {R"({"events": [{"frame": 1, "type": "press", "x": 1, "y": 1, "finger": 10}]})", "\"finger\""},
      {R"({"events": [{"frame": 1, "type": "screen", "width": 540}]})", "\"height\""},
      {R"({"events": [)", "not valid JSON"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("bad.json");
    std::ofstream(path) << c.doc;
    try {
      app::SessionReplay::Load(path);
      ADD_FAILURE() << "accepted " << c.doc;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

namespace {

// A copy of the shipped assets that a case may change.
struct AssetCopy {
  TempDir dir{"tl_replay_data"};
  AssetCopy() {
    std::filesystem::copy(build_info::kAssetDir, dir.path / "assets", std::filesystem::copy_options::recursive);
  }
  std::string Root() const { return dir.File("assets"); }
  void Append(const std::string& file, const std::string& text) const {
    std::ofstream(dir.File("assets/" + file), std::ios::app) << text;
  }
};

// No display for the processes started meanwhile: `play` plays headless.
struct NoDisplay {
  std::optional<std::string> saved;
  NoDisplay() {
    if (const char* d = std::getenv("DISPLAY")) saved = d;
    unsetenv("DISPLAY");
  }
  ~NoDisplay() {
    if (saved) setenv("DISPLAY", saved->c_str(), 1);
  }
};

// The headless play of the bot, recorded.
std::string Record(const TempDir& dir, const AssetCopy& data) {
  const std::string record = dir.File("session.json");
  const ProcessOutcome o = RunTracklayer(dir, "play --data '" + data.Root() + "' --seed 3 --frames 200 --record '" + record + "'");
  if (o.exitCode != 0) ADD_FAILURE() << o.err;
  return record;
}

}  // namespace

// A recording keeps a digest of the level data it played; replayed against
// other data it would give another result, so it is refused (exit 4) unless
// --force. A recording without the digest replays with a note.
TEST(SessionReplay, ARecordingOfOtherLevelDataIsRefusedUnlessForced) {
  NoDisplay headless;
  TempDir dir("tl_replay_digest");
  AssetCopy data;
  const std::string record = Record(dir, data);
  ASSERT_TRUE(eng::ParseJson(ReadAll(record)).contains("data"));
  const std::string sim = "sim --data '" + data.Root() + "' --input '" + record + "' --report '" + dir.File("r.json") + "'";
  const ProcessOutcome same = RunTracklayer(dir, sim);
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.err.find("warning"), std::string::npos) << same.err;

  struct Case {
    const char* what;
    const char* file;
  } cases[] = {{"an upgrade table", "upgrades/speed_long.json"}, {"a level template", "levels/level_02.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetCopy other;
    other.Append(c.file, "\n");
    const std::string against = "--data '" + other.Root() + "' --input '" + record + "'";
    for (const std::string command : {"sim", "play"}) {
      const ProcessOutcome refused = RunTracklayer(dir, command + " " + against);
      EXPECT_EQ(refused.exitCode, 4) << command << ": " << refused.err;
      EXPECT_NE(refused.err.find("recorded with other level data"), std::string::npos) << refused.err;
    }
    const ProcessOutcome forced = RunTracklayer(dir, "sim --force " + against);
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(forced.err.find("replaying anyway"), std::string::npos) << forced.err;
  }

  // Made before recordings kept the digest.
  nlohmann::json old = eng::ParseJson(ReadAll(record));
  old.erase("data");
  std::ofstream(dir.File("old.json")) << eng::DumpJson(old);
  const ProcessOutcome o = RunTracklayer(dir, "sim --data '" + data.Root() + "' --input '" + dir.File("old.json") + "'");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("holds no digest"), std::string::npos) << o.err;
  EXPECT_EQ(RunTracklayer(dir, "sim --force").exitCode, 2) << "--force goes with --input";
}

// A recording that could not be written is refused at the start, not
// found out at quit with the session lost.
TEST(SessionReplay, ARecordingThatCannotBeWrittenIsRefusedAtTheStart) {
  NoDisplay headless;
  TempDir dir("tl_record_path");
  std::filesystem::create_directories(dir.path / "folder");
  struct Case {
    std::string record;
    const char* message;
  } cases[] = {
      {dir.File("missing/session.json"), "does not exist"},
      {dir.File("folder"), "is a folder"},
  };
  for (const Case& c : cases) {
    const ProcessOutcome o = RunTracklayer(dir, "play --frames 36000 --record '" + c.record + "'");
    EXPECT_EQ(o.exitCode, 2) << c.record << ": " << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

// A hang-up ends a session as closing the window does: the recording is
// written (the headless replay here; the window's in the window tests).
TEST(SessionReplay, AHangUpWritesTheRecording) {
  TempDir dir("tl_record_hup");
  std::ofstream(dir.File("idle.json")) << R"({"events": []})";
  const std::string record = dir.File("session.json");
  const std::string command = std::string("env -u DISPLAY '") + build_info::kTracklayer + "' play --input '" + dir.File("idle.json") +
                              "' --frames 100000000 --record '" + record + "' >/dev/null 2>&1 & pid=$!; sleep 1; kill -HUP $pid; wait $pid";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(nlohmann::json::parse(ReadAll(record), nullptr, false).contains("events")) << ReadAll(record);
}
