// The game in a real window under a virtual X display: a real mouse press
// and drag sent by xdotool start the run and turn the character, and the
// last frame is not blank. Skipped where Xvfb or xdotool is missing.

#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

}  // namespace

TEST(WindowPlay, RealMouseStartsTheRunAndSteers) {
  if (!Exists("Xvfb") || !Exists("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string dir = testing::TempDir() + "window_play_" + std::to_string(getpid());
  Shell("rm -rf " + dir + " && mkdir -p " + dir);
  // A free display: the first whose server comes up (a stale one may hold a number).
  std::string display;
  pid_t xvfb = -1;
  for (int attempt = 0; attempt < 5 && xvfb <= 0; ++attempt) {
    const int number = 90 + (getpid() + attempt * 37) % 800;
    display = ":";  // appended apart: GCC 12's -O2 -Wrestrict misfires on ":" + std::to_string(n)
    display += std::to_string(number);
    const pid_t pid = Spawn({"Xvfb", display, "-screen", "0", "800x1100x24", "-nolisten", "tcp"}, {});
    if (pid <= 0) continue;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 60 && access(socket.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a server refusing the number exits by then
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid || access(socket.c_str(), F_OK) != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      continue;
    }
    xvfb = pid;
  }
  ASSERT_GT(xvfb, 0) << "no virtual display could be started";
  Reaper xvfbReaper{xvfb};
  const std::string env = "DISPLAY=" + display;

  const std::string shot = dir + "/last.png", report = dir + "/report.json";
  pid_t game = Spawn({TRACKLAYER_BINARY, "play", "--size", "540x960", "--frames", "900", "--prefs", dir + "/prefs.sqlite3",
                      "--seed", "1", "--screenshot", shot, "--report", report},
                     {env, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"});
  ASSERT_GT(game, 0);
  Reaper gameReaper{game};
  // The window appears, then a tap on empty screen and a drag to the right.
  const std::string x = env + " xdotool ";
  // A game that never opens its window must not hang the test.
  ASSERT_EQ(Shell("timeout 60 env " + env + " xdotool search --sync --onlyvisible --name Tracklayer > " + dir + "/wid"), 0);
  std::string wid;
  std::ifstream(dir + "/wid") >> wid;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Shell(x + "mousemove --window " + wid + " 270 330 mousedown 1 sleep 0.15 mouseup 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Shell(x + "mousemove --window " + wid + " 200 500 mousedown 1 sleep 0.1 mousemove --window " + wid +
      " 260 500 sleep 0.1 mousemove --window " + wid + " 330 500 sleep 0.4 mouseup 1");
  const int status = WaitFor(game, 120);
  gameReaper.pid = -1;  // reaped by WaitFor
  kill(xvfb, SIGTERM);
  WaitFor(xvfb, 5);
  xvfbReaper.pid = -1;
  ASSERT_EQ(status, 0);

  std::ifstream in(report);
  ASSERT_TRUE(in) << "no report";
  const nlohmann::json r = nlohmann::json::parse(in);
  bool played = false;
  for (const auto& e : r["events"])
    if (e.contains("state") && e["state"] == "Playing") played = true;
  EXPECT_TRUE(played) << r.dump();
  const double yaw = r["playerYaw"].get<double>();
  EXPECT_GT(std::min(yaw, 360.0 - yaw), 3.0) << "the character did not turn: " << r.dump();
  EXPECT_GT(LuminanceSpread(shot), 8.0) << "the last frame looks blank";
}
