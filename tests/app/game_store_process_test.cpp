// The game's store used by real processes: two games on one save, and a save
// on a file system that fills up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "build_info.h"
#include "platform/core/json_text_io.h"
#include "platform/prefs/preference_store.h"
#include "process_run.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char* kRecord450 = R"('{"player":{"TurnSpeed":1.5,"Speed":4,"Money":450}}')";

int StoredMoney(const std::string& path) {
  const std::string data = eng::PreferenceStore::Open(path)->GetString("Data");
  return eng::ParseJson(data)["player"]["Money"].get<int>();
}

}  // namespace

TEST(StoreProcesses, ASecondGameOrPrefsSetOnAHeldSaveIsRefusedAndWritesNothing) {
  const TempDir dir("tl_two");
  const std::string store = dir.File("prefs.sqlite3");
  ASSERT_EQ(RunTracklayer(dir, "prefs --prefs '" + store + "' set Data string " + kRecord450).exitCode, 0);
  fs::remove(store + "-lock");  // it reappears once the first game holds the save

  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const std::string report = dir.File("first.json");
    execl(build_info::kTracklayer, build_info::kTracklayer, "sim", "--prefs", store.c_str(), "--bot", "--levels", "100000",
          "--report", report.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(fs::exists(store + "-lock") && fs::file_size(store + "-lock") > 0) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(store + "-lock")) << "the first game never opened the save";

  const ProcessOutcome second = RunTracklayer(dir, "sim --prefs '" + store + "' --bot --frames 600");
  const ProcessOutcome set = RunTracklayer(dir, "prefs --prefs '" + store + "' set Money int 5");
  // Still running: the refusals above were of a held save, not of a free one.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  for (const ProcessOutcome* o : {&second, &set}) {
    EXPECT_EQ(o->exitCode, 1) << o->err;
    EXPECT_NE(o->err.find("the save is in use by another Tracklayer"), std::string::npos) << o->err;
    EXPECT_TRUE(o->out.empty()) << o->out;
  }
  auto after = eng::PreferenceStore::Open(store);
  EXPECT_FALSE(after->HasKey("Money"));
  after.reset();
  EXPECT_GE(StoredMoney(store), 450);
}

// A file system that fills during the run: every failed save is in the
// report and the exit code, and what was saved before stays readable.
TEST(StoreProcesses, AFullFileSystemIsReportedAndLosesNothingSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const TempDir dir("tl_full");
  const std::string mnt = dir.File("mnt");
  fs::create_directory(mnt);
  if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  const std::string store = mnt + "/prefs.sqlite3";
  ASSERT_EQ(RunTracklayer(dir, "prefs --prefs '" + store + "' set Data string " + kRecord450).exitCode, 0);

  const ProcessOutcome o = RunTracklayer(dir, "sim --prefs '" + store + "' --bot --until Finish --frames 30000");
  EXPECT_EQ(o.exitCode, 3) << o.err;
  const nlohmann::json r = eng::ParseJson(o.out);
  EXPECT_EQ(r["state"], "Finish");
  EXPECT_GT(r["errorCount"].get<int>(), 0);
  bool named = false;
  for (const auto& e : r["errors"])
    if (e["component"] == "PreferenceStore" && e["message"].get<std::string>().find("full") != std::string::npos)
      named = true;
  EXPECT_TRUE(named) << eng::DumpJson(r["errors"]);
  EXPECT_NE(o.err.find("full"), std::string::npos) << o.err;

  // With room again the save opens whole, holding no more than was earned.
  ASSERT_EQ(mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT, "size=4m"), 0) << std::strerror(errno);
  const int stored = StoredMoney(store);
  EXPECT_GE(stored, 450);
  EXPECT_LE(stored, r["money"].get<int>());
}
