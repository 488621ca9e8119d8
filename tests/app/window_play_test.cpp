// The game in a real window under a virtual X display, driven by xdotool:
// a real mouse press and drag start the run and turn the character, and the
// last frame is not blank; a keyboard run is recorded and replays headless
// to the same report; the bot plays in the window. Skipped where Xvfb or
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

// Starts the game in a window on the display, waits for the window, runs
// `drive` with xdotool's command prefix and the window id, and waits for the
// game to end. Returns its exit status (-1 when it hung or never showed).
int PlayInWindow(const VirtualDisplay& x, const std::string& dir, std::vector<std::string> args,
                 const std::function<void(const std::string& xdotool, const std::string& wid)>& drive) {
  // A replay brings its own saved game and keeps it in memory.
  if (std::find(args.begin(), args.end(), "--input") == args.end()) args.insert(args.begin(), {"--prefs", dir + "/prefs.sqlite3"});
  args.insert(args.begin(), {TRACKLAYER_BINARY, "play", "--size", "540x960"});
  const pid_t game = Spawn(args, {x.env, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"});
  if (game <= 0) return -1;
  Reaper reaper{game};
  // A game that never opens its window must not hang the test.
  if (Shell("timeout 60 env " + x.env + " xdotool search --sync --onlyvisible --name Tracklayer > " + dir + "/wid") != 0)
    return -1;
  std::string wid;
  std::ifstream(dir + "/wid") >> wid;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  drive(x.env + " xdotool ", wid);
  const int status = WaitFor(game, 120);
  reaper.pid = -1;  // reaped by WaitFor
  return status;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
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
  const int status = PlayInWindow(*display_, dir_, {"--frames", "900", "--seed", "1", "--screenshot", shot, "--report", report},
                                  [](const std::string& x, const std::string& wid) {
                                    // A tap on empty screen, then a drag to the right.
                                    Shell(x + "mousemove --window " + wid + " 270 330 mousedown 1 sleep 0.15 mouseup 1");
                                    std::this_thread::sleep_for(std::chrono::milliseconds(600));
                                    Shell(x + "mousemove --window " + wid + " 200 500 mousedown 1 sleep 0.1 mousemove --window " +
                                          wid + " 260 500 sleep 0.1 mousemove --window " + wid + " 330 500 sleep 0.4 mouseup 1");
                                  });
  ASSERT_EQ(status, 0);
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_TRUE(Reached(r, "Playing")) << r.dump();
  EXPECT_GT(TurnOf(r), 3.0) << "the character did not turn: " << r.dump();
  EXPECT_GT(LuminanceSpread(shot), 8.0) << "the last frame looks blank";
}

TEST_F(WindowPlay, KeyboardRunIsRecordedAndReplaysToTheSameReport) {
  const std::string report = dir_ + "/report.json", record = dir_ + "/session.json";
  const int status = PlayInWindow(*display_, dir_, {"--frames", "600", "--report", report, "--record", record},
                                  [](const std::string& x, const std::string& wid) {
                                    // Without a window manager the keys go to the window under the pointer.
                                    Shell(x + "mousemove --window " + wid + " 270 100 windowfocus --sync " + wid +
                                          " key Return sleep 0.5 keydown Right sleep 0.8 keyup Right");
                                  });
  ASSERT_EQ(status, 0);
  const nlohmann::json played = ReadJson(report);
  ASSERT_TRUE(played.is_object()) << "no report";
  EXPECT_TRUE(Reached(played, "Playing")) << "Enter did not start the run: " << played.dump();
  EXPECT_GT(TurnOf(played), 3.0) << "the right arrow did not turn the character: " << played.dump();

  const std::string replayed = dir_ + "/replayed.json";
  ASSERT_EQ(Shell(std::string(TRACKLAYER_BINARY) + " sim --input " + record + " --report " + replayed), 0);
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
                         [](const std::string& x, const std::string& wid) {
                           Shell(x + "mousemove --window " + wid + " 270 100 key Left");
                         }),
            0);
  EXPECT_EQ(game(ReadJson(shown)), game(played)) << "play --input";
}

TEST_F(WindowPlay, TheBotPlaysInTheWindow) {
  const std::string report = dir_ + "/report.json";
  const int status = PlayInWindow(*display_, dir_, {"--bot", "--frames", "400", "--seed", "3", "--report", report},
                                  [](const std::string&, const std::string&) {});
  ASSERT_EQ(status, 0);
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  EXPECT_TRUE(Reached(r, "Playing")) << r.dump();
  EXPECT_GT(r["railsLaid"].get<int>(), 5) << r.dump();
}

// A hang-up (the terminal closed, the session logged out), a terminate and
// an interrupt end the session as closing the window does: the recording is
// written.
TEST_F(WindowPlay, QuitSignalsWriteTheRecording) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    const std::string record = dir_ + "/signal_" + std::to_string(number) + ".json";
    const pid_t game = Spawn({TRACKLAYER_BINARY, "play", "--size", "540x960", "--prefs", dir_ + "/prefs.sqlite3", "--record", record},
                             {display_->env, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"});
    ASSERT_GT(game, 0);
    Reaper reaper{game};
    ASSERT_EQ(Shell("timeout 60 env " + display_->env + " xdotool search --sync --onlyvisible --name Tracklayer >/dev/null"), 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(game, number);
    EXPECT_EQ(WaitFor(game, 60), 0);
    reaper.pid = -1;  // reaped by WaitFor
    EXPECT_TRUE(ReadJson(record).is_object()) << "no recording";
  }
}

// The report says what the window drew at and how the frames came: --quality
// low holds the floor whatever the frames cost, and every shown frame after
// the first has an interval.
TEST_F(WindowPlay, TheReportGivesTheQualityAndTheShownFramesIntervals) {
  const std::string report = dir_ + "/report.json";
  const int status = PlayInWindow(*display_, dir_, {"--bot", "--frames", "120", "--quality", "low", "--report", report},
                                  [](const std::string&, const std::string&) {});
  ASSERT_EQ(status, 0);
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << "no report";
  const nlohmann::json& q = r["quality"];
  EXPECT_EQ(q["mode"], "low") << q.dump();
  EXPECT_TRUE(q["software"].get<bool>()) << "LIBGL_ALWAYS_SOFTWARE: " << q.dump();
  EXPECT_GE(q["usable_cpus"].get<int>(), 1);
  EXPECT_EQ(q["start"], q["end"]) << q.dump();
  EXPECT_EQ(q["end"]["msaa"], 0);
  EXPECT_EQ(q["end"]["shadows"], "hard");
  EXPECT_LT(q["end"]["render_scale"].get<double>(), 1.0);
  EXPECT_TRUE(q["steps"].empty());
  const nlohmann::json& f = r["frames_shown"];
  EXPECT_GT(f["intervals"].get<int>(), 10) << f.dump();
  EXPECT_GT(f["median_ms"].get<double>(), 0.0);
  EXPECT_GE(f["p95_ms"].get<double>(), f["median_ms"].get<double>());
  EXPECT_GE(f["p99_ms"].get<double>(), f["p95_ms"].get<double>());
  EXPECT_GE(f["over_16_7_ms_share"].get<double>(), 0.0);
  EXPECT_LE(f["over_16_7_ms_share"].get<double>(), 1.0);
}
