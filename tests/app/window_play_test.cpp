// The game in a real window under a virtual X display, driven by xdotool:
// a real mouse press and drag start the run and turn the character, and the
// last frame is not blank; a keyboard run is recorded and replays headless
// to the same report; the bot plays in the window. The input is sent at the
// game's own logic frames (play --frame-file), never after a wall-clock
// wait, so a slow build sees it at the same frames. Skipped where Xvfb or
// xdotool is missing.

#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_info.h"
#include "platform/core/json_text_io.h"

extern char** environ;

namespace {

bool Exists(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  for (const auto& e : extraEnv) envStore.push_back(e);
  std::vector<char*> env;
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

// Waits up to `seconds` for the child; returns its exit status or -1.
int WaitFor(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a server refusing the number exits by then
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Ends a child left running when a test stops early.
struct Reaper {
  pid_t pid = -1;
  ~Reaper() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

// Spread of the screenshot's luminance: a blank frame has none.
double LuminanceSpread(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
  double sum = 0, sq = 0;
  for (png_byte p : pixels) {
    sum += p;
    sq += double(p) * p;
  }
  const double n = static_cast<double>(pixels.size());
  return std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
}

// A virtual X display on a free number: the first whose server comes up (a
// stale one may hold a number). Stopped with the object.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string env;  // DISPLAY=:N
  VirtualDisplay() {
    for (int attempt = 0; attempt < 5 && pid <= 0; ++attempt) {
      const int number = 90 + (getpid() + attempt * 37) % 800;
      std::string display = ":";  // appended apart: GCC 12's -O2 -Wrestrict misfires on ":" + std::to_string(n)
      display += std::to_string(number);
      const pid_t p = Spawn({"Xvfb", display, "-screen", "0", "800x1100x24", "-nolisten", "tcp"}, {});
      if (p <= 0) continue;
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      for (int i = 0; i < 60 && access(socket.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a server refusing the number exits by then
      int status = 0;
      if (waitpid(p, &status, WNOHANG) == p || access(socket.c_str(), F_OK) != 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
        continue;
      }
      pid = p;
      env = "DISPLAY=" + display;
    }
  }
  ~VirtualDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    WaitFor(pid, 5);
  }
};

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

// Drives the game's window with xdotool by the game's own progress, which it
// writes with --frame-file: each input is sent once the game has reached a
// given logic frame, and the next waits until the game has fed it. So a slow
// build under load sees the same gestures, spaced by the same frames or more,
// as a fast one. A wait that fails records why and makes the rest no-ops.
class WindowDriver {
public:
  WindowDriver(pid_t game, std::string xdotool, std::string wid, std::string frameFile)
      : game_(game), xdotool_(std::move(xdotool)), wid_(std::move(wid)), frameFile_(std::move(frameFile)) {}

  // Waits until `frames` logic frames have run since the last input was fed (or since the start).
  void Frames(int frames) {
    const int until = since_ + frames;
    Await([until](const nlohmann::json& p) { return p["frame"].get<int>() >= until; },
          "frame " + std::to_string(until));
  }
  void Press(int x, int y) { Send(Move(x, y) + " mousedown 1", "presses"); }
  void MoveTo(int x, int y) { Send(Move(x, y), "moves"); }
  void Release() { Send("mouseup 1", "releases"); }
  void KeyDown(const std::string& key) { Send("keydown " + key, "presses"); }
  void KeyUp(const std::string& key) { Send("keyup " + key, "releases"); }
  // Sends without waiting for the game to feed it (a replay feeds no live input).
  void SendUnfed(const std::string& args) { Shell(xdotool_ + args); }
  pid_t Pid() const { return game_; }

  const std::string& Window() const { return wid_; }
  const std::string& Failure() const { return failure_; }

private:
  std::string Move(int x, int y) const { return "mousemove --window " + wid_ + " " + std::to_string(x) + " " + std::to_string(y); }

  // Runs the xdotool command and waits until the game has fed one more input of `kind`.
  void Send(const std::string& args, const std::string& kind) {
    if (!failure_.empty()) return;
    if (const nlohmann::json p = ReadJson(frameFile_); p.is_object()) fed_ = p;
    const int before = fed_.value(kind, 0);
    Shell(xdotool_ + args);
    Await([&](const nlohmann::json& p) { return p[kind].get<int>() > before; }, "the game to feed " + args);
    since_ = frame_;
  }

  void Await(const std::function<bool(const nlohmann::json&)>& done, const std::string& what) {
    if (!failure_.empty()) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(60 * build_info::kTimeScale);
    while (std::chrono::steady_clock::now() < until) {
      const nlohmann::json p = ReadJson(frameFile_);
      if (p.is_object() && p.contains("frame")) {
        fed_ = p;
        frame_ = p["frame"].get<int>();
        if (done(p)) return;
      }
      if (waitpid(game_, nullptr, WNOHANG) != 0) break;  // the game is gone: it will not get there
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    failure_ = "waited in vain for " + what + " (the game was at frame " + std::to_string(frame_) + ")";
  }

  pid_t game_;
  std::string xdotool_, wid_, frameFile_;
  nlohmann::json fed_ = nlohmann::json::object();
  int frame_ = 0;  // the last frame the game reported
  int since_ = 0;  // the frame at which the last input was seen fed
  std::string failure_;
};

// Starts the game in a window on the display, waits for the window, runs
// `drive` on it, and waits for the game to end. Returns its exit status (-1
// when it hung, never showed, or the driver waited in vain: `failure` says why).
int PlayInWindow(const VirtualDisplay& x, const std::string& dir, std::vector<std::string> args,
                 const std::function<void(WindowDriver&)>& drive, std::string* failure = nullptr) {
  // A replay brings its own saved game and keeps it in memory.
  if (std::find(args.begin(), args.end(), "--input") == args.end()) args.insert(args.begin(), {"--prefs", dir + "/prefs.sqlite3"});
  const std::string frameFile = dir + "/frame.json";
  std::remove(frameFile.c_str());
  args.insert(args.begin(), {build_info::kTracklayer, "play", "--size", "540x960", "--frame-file", frameFile});
  const pid_t game = Spawn(args, {x.env, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"});
  if (game <= 0) return -1;
  Reaper reaper{game};
  // A game that never opens its window must not hang the test.
  const int windowWait = static_cast<int>(60 * build_info::kTimeScale);
  if (Shell("timeout " + std::to_string(windowWait) + " env " + x.env + " xdotool search --sync --onlyvisible --name Tracklayer > " +
            dir + "/wid") != 0) {
    if (failure) *failure = "the window never showed";
    return -1;
  }
  std::string wid;
  std::ifstream(dir + "/wid") >> wid;
  WindowDriver driver(game, x.env + " xdotool ", wid, frameFile);
  drive(driver);
  if (failure) *failure = driver.Failure();
  if (!driver.Failure().empty()) return -1;
  const int status = WaitFor(game, 120 * build_info::kTimeScale);
  reaper.pid = -1;  // reaped by WaitFor
  return status;
}

bool Reached(const nlohmann::json& report, const std::string& state) {
  for (const auto& e : report["events"])
    if (e.contains("state") && e["state"] == state) return true;
  return false;
}

double TurnOf(const nlohmann::json& report) {
  const double yaw = report["playerYaw"].get<double>();
  return std::min(yaw, 360.0 - yaw);
}

class WindowPlay : public testing::Test {
protected:
  void SetUp() override {
    if (!Exists("Xvfb") || !Exists("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    dir_ = testing::TempDir() + "window_play_" + std::to_string(getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    Shell("rm -rf " + dir_ + " && mkdir -p " + dir_);
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_GT(display_->pid, 0) << "no virtual display could be started";
  }
  void TearDown() override { display_.reset(); }

  std::string dir_;
  std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace

TEST_F(WindowPlay, RealMouseStartsTheRunAndSteers) {
  const std::string shot = dir_ + "/last.png", report = dir_ + "/report.json";
  std::string failure;
  const int status = PlayInWindow(*display_, dir_, {"--frames", "600", "--seed", "1", "--screenshot", shot, "--report", report},
                                  [](WindowDriver& d) {
                                    // A tap on empty screen, then a drag to the right.
                                    d.Frames(30);
                                    d.Press(270, 330);
                                    d.Frames(9);
                                    d.Release();
                                    d.Frames(36);
                                    d.Press(200, 500);
                                    d.Frames(6);
                                    d.MoveTo(260, 500);
                                    d.Frames(6);
                                    d.MoveTo(330, 500);
                                    d.Frames(24);
                                    d.Release();
                                  },
                                  &failure);
  ASSERT_EQ(status, 0) << failure;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_TRUE(Reached(r, "Playing")) << eng::DumpJson(r);
  EXPECT_GT(TurnOf(r), 3.0) << "the character did not turn: " << eng::DumpJson(r);
  EXPECT_GT(LuminanceSpread(shot), 8.0) << "the last frame looks blank";
}

TEST_F(WindowPlay, KeyboardRunIsRecordedAndReplaysToTheSameReport) {
  const std::string report = dir_ + "/report.json", record = dir_ + "/session.json";
  std::string failure;
  const int status = PlayInWindow(*display_, dir_, {"--frames", "400", "--report", report, "--record", record},
                                  [](WindowDriver& d) {
                                    // Without a window manager the keys go to the window under the pointer.
                                    d.MoveTo(270, 100);
                                    d.SendUnfed("windowfocus --sync " + d.Window());
                                    d.Frames(30);
                                    d.KeyDown("Return");
                                    d.Frames(6);
                                    d.KeyUp("Return");
                                    d.Frames(30);
                                    d.KeyDown("Right");
                                    d.Frames(48);
                                    d.KeyUp("Right");
                                  },
                                  &failure);
  ASSERT_EQ(status, 0) << failure;
  const nlohmann::json played = ReadJson(report);
  ASSERT_TRUE(played.is_object()) << "no report";
  EXPECT_TRUE(Reached(played, "Playing")) << "Enter did not start the run: " << eng::DumpJson(played);
  EXPECT_GT(TurnOf(played), 3.0) << "the right arrow did not turn the character: " << eng::DumpJson(played);

  const std::string replayed = dir_ + "/replayed.json";
  ASSERT_EQ(Shell(std::string(build_info::kTracklayer) + " sim --input " + record + " --report " + replayed), 0);
  // What the window adds (its render quality and frame times) is the machine's, not the game's.
  auto game = [](nlohmann::json r) {
    r.erase("quality");
    r.erase("frames_shown");
    return r;
  };
  EXPECT_EQ(ReadJson(replayed), game(played)) << "sim --input";

  // In the window too, where the live keys are ignored and the replay ends where the recording did.
  const std::string shown = dir_ + "/shown.json";
  ASSERT_EQ(PlayInWindow(*display_, dir_, {"--input", record, "--report", shown},
                         [](WindowDriver& d) {
                           d.Frames(30);
                           d.SendUnfed("mousemove --window " + d.Window() + " 270 100 key Left");
                         },
                         &failure),
            0)
      << failure;
  EXPECT_EQ(game(ReadJson(shown)), game(played)) << "play --input";
}

TEST_F(WindowPlay, TheBotPlaysInTheWindow) {
  const std::string report = dir_ + "/report.json";
  std::string failure;
  const int status = PlayInWindow(*display_, dir_, {"--bot", "--frames", "400", "--seed", "3", "--report", report},
                                  [](WindowDriver&) {}, &failure);
  ASSERT_EQ(status, 0) << failure;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_TRUE(Reached(r, "Playing")) << eng::DumpJson(r);
  EXPECT_GT(r["railsLaid"].get<int>(), 5) << eng::DumpJson(r);
}

// --speed 4 runs four logic frames a shown frame (more when frames run late,
// never fewer), so 400 frames take about a quarter of the pictures; a speed
// past 8 is refused before any window opens.
TEST_F(WindowPlay, SpeedRunsSeveralLogicFramesAPicture) {
  const std::string report = dir_ + "/report.json";
  std::string failure;
  const int status = PlayInWindow(*display_, dir_, {"--bot", "--frames", "400", "--speed", "4", "--report", report},
                                  [](WindowDriver&) {}, &failure);
  ASSERT_EQ(status, 0) << failure;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_EQ(r["frames"].get<int>(), 400) << eng::DumpJson(r);
  EXPECT_LE(r["frames_shown"]["intervals"].get<int>(), 105) << eng::DumpJson(r["frames_shown"]);
  const int refused = std::system((std::string(build_info::kTracklayer) + " play --speed 9 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << refused;
}

// A hang-up (the terminal closed, the session logged out), a terminate and
// an interrupt end the session as closing the window does: the recording is
// written.
TEST_F(WindowPlay, QuitSignalsWriteTheRecording) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    const std::string record = dir_ + "/signal_" + std::to_string(number) + ".json";
    std::string failure;
    // The signal comes once the game has run its first frames.
    const int status = PlayInWindow(*display_, dir_, {"--record", record},
                                    [number](WindowDriver& d) {
                                      d.Frames(30);
                                      kill(d.Pid(), number);
                                    },
                                    &failure);
    EXPECT_EQ(status, 0) << failure;
    EXPECT_TRUE(ReadJson(record).is_object()) << "no recording";
  }
}

// The report says what the window drew at and how the frames came: --quality
// low holds the floor whatever the frames cost, and every shown frame after
// the first has an interval.
TEST_F(WindowPlay, TheReportGivesTheQualityAndTheShownFramesIntervals) {
  const std::string report = dir_ + "/report.json";
  const int status = PlayInWindow(*display_, dir_, {"--bot", "--frames", "120", "--quality", "low", "--report", report},
                                  [](WindowDriver&) {});
  ASSERT_EQ(status, 0);
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  const nlohmann::json& q = r["quality"];
  EXPECT_EQ(q["mode"], "low") << eng::DumpJson(q);
  EXPECT_TRUE(q["software"].get<bool>()) << "LIBGL_ALWAYS_SOFTWARE: " << eng::DumpJson(q);
  EXPECT_GE(q["usable_cpus"].get<int>(), 1);
  EXPECT_EQ(q["start"], q["end"]) << eng::DumpJson(q);
  EXPECT_EQ(q["end"]["msaa"], 0);
  EXPECT_EQ(q["end"]["shadows"], "hard");
  EXPECT_LT(q["end"]["render_scale"].get<double>(), 1.0);
  EXPECT_TRUE(q["steps"].empty());
  const nlohmann::json& f = r["frames_shown"];
  EXPECT_GT(f["intervals"].get<int>(), 10) << eng::DumpJson(f);
  EXPECT_GT(f["median_ms"].get<double>(), 0.0);
  EXPECT_GE(f["p95_ms"].get<double>(), f["median_ms"].get<double>());
  EXPECT_GE(f["p99_ms"].get<double>(), f["p95_ms"].get<double>());
  EXPECT_GE(f["over_16_7_ms_share"].get<double>(), 0.0);
  EXPECT_LE(f["over_16_7_ms_share"].get<double>(), 1.0);
}

// The start's steps are printed in the order they happen, up to the first
// drawn frame (not the loading picture before the scene), whether the
// levels are read at load or when first played.
TEST_F(WindowPlay, StartMarksComeInOrderUpToTheFirstDrawnFrame) {
  const std::vector<std::string> expected{"main", "window", "scene", "icons", "renderer", "first-frame"};
  for (const std::string flag : {"", "--levels-on-demand"}) {
    SCOPED_TRACE(flag);
    const std::string err = dir_ + "/marks.txt";
    ASSERT_EQ(Shell("env " + display_->env + " SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 " + build_info::kTracklayer +
                    " play --size 540x960 --frames 1 --prefs " + dir_ + "/prefs.sqlite3 --start-marks " + flag +
                    " 2> " + err),
              0);
    std::ifstream in(err);
    std::vector<std::string> names;
    double last = 0.0;
    for (std::string line; std::getline(in, line);) {
      char name[32] = {};
      double at = 0.0;
      if (std::sscanf(line.c_str(), "tracklayer: start mark %31s at %lf ms", name, &at) != 2) continue;
      EXPECT_GE(at, last) << line;
      last = at;
      names.emplace_back(name);
    }
    EXPECT_EQ(names, expected);
  }
}
