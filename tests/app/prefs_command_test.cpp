/*
 * Runs the built program's prefs command as a separate process and checks its output, exit code
 * and effect on the store file. Each call goes through RunPrefs, which quotes the arguments for
 * the shell and returns a Result. Values set by one process are read back by another, so the tests
 * see what reached the disk and not what a process held in memory. Each test works in its own
 * TempDir, and the steps within a test build on the store left by the earlier ones.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_info.h"
#include "temp_dir.h"
#include "platform/core/json_text_io.h"

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell takes everything literally except the single quote itself, so
// each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Result {
  // Stays -1 when the shell could not be started or did not exit normally, so it matches none of
  // the exit codes the tests expect.
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `tracklayer prefs ARGS...` through the shell, with `env` in front
// (e.g. "XDG_DATA_HOME=/x"), capturing both streams and the exit code.
Result RunPrefs(const TempDir& dir, const std::vector<std::string>& args, const std::string& env = "") {
  const std::string errFile = dir.File("stderr.txt");
  // env goes in unquoted so that the shell reads it as assignments; callers must quote the values
  // inside it themselves.
  std::string command = env + " " + Quote(build_info::kTracklayer) + " prefs";
  for (const std::string& arg : args) {
    command += ' ';  // appended apart: GCC 12's -O2 -Wrestrict misfires on " " + Quote(arg)
    command += Quote(arg);
  }
  // popen in read mode carries standard output alone, so standard error goes through a file. Each
  // run truncates that file, which keeps messages of an earlier run in the same folder out of err.
  command += " 2>" + Quote(errFile);
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code, and WEXITSTATUS has a meaning only when
  // WIFEXITED holds.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  // Stream buffer iterators copy every character, whitespace and newlines included.
  result.err.assign(std::istreambuf_iterator<char>(in), {});
  return result;
}

}  // namespace

TEST(PrefsCommand, SetGetAndDumpKeepTypes) {
  TempDir dir("tl_prefs_cmd");
  const std::string store = dir.File("prefs.sqlite3");
  for (const std::vector<std::string>& set : std::vector<std::vector<std::string>>{
           {"set", "LevelNum", "int", "-5"},
           {"set", "turn", "float", "0.1"},
           {"set", "whole", "float", "2"},
           {"set", "Data", "string", R"({"coin": 3} and 'quotes')"},
       }) {
    std::vector<std::string> args = {"--prefs", store};
    args.insert(args.end(), set.begin(), set.end());
    const Result r = RunPrefs(dir, args);
    ASSERT_EQ(r.code, 0) << r.err;
  }

  // get prints the bare value and a newline, without its type: the float 2 comes out as 2, just as
  // an integer would. The types are checked through dump below.
  struct Get {
    const char* key;
    const char* printed;
  } gets[] = {{"LevelNum", "-5\n"}, {"turn", "0.1\n"}, {"whole", "2\n"}, {"Data", "{\"coin\": 3} and 'quotes'\n"}};
  for (const Get& g : gets) {
    const Result r = RunPrefs(dir, {"--prefs", store, "get", g.key});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, g.printed);
  }

  const Result dump = RunPrefs(dir, {"--prefs", store, "dump"});
  ASSERT_EQ(dump.code, 0) << dump.err;
  const nlohmann::json all = eng::ParseJson(dump.out);
  ASSERT_TRUE(all.is_object());
  EXPECT_EQ(all.size(), 4u);
  EXPECT_TRUE(all["LevelNum"].is_number_integer());
  EXPECT_EQ(all["LevelNum"], -5);
  EXPECT_TRUE(all["turn"].is_number_float());
  // Compared exactly as a double. A 32-bit 0.1 widened to double would be about 0.10000000149 and
  // fail, so dump has to write the short form 0.1.
  EXPECT_EQ(all["turn"].get<double>(), 0.1);
  EXPECT_TRUE(all["whole"].is_number_float());  // a float stays a float even when whole
  // The text begins like a JSON object and holds double quotes, yet must come back as one escaped
  // string and not as nested JSON.
  EXPECT_TRUE(all["Data"].is_string());
  EXPECT_EQ(all["Data"], R"({"coin": 3} and 'quotes')");
}

TEST(PrefsCommand, DeleteAndEraseAll) {
  TempDir dir("tl_prefs_cmd");
  const std::string store = dir.File("prefs.sqlite3");
  ASSERT_EQ(RunPrefs(dir, {"--prefs", store, "set", "a", "int", "1"}).code, 0);
  ASSERT_EQ(RunPrefs(dir, {"--prefs", store, "set", "b", "int", "2"}).code, 0);

  EXPECT_EQ(RunPrefs(dir, {"--prefs", store, "delete", "a"}).code, 0);
  // A braced list of pairs whose first items are strings becomes a JSON object, so the expected
  // value here is {"b": 2}, not an array.
  EXPECT_EQ(eng::ParseJson(RunPrefs(dir, {"--prefs", store, "dump"}).out), nlohmann::json({{"b", 2}}));

  EXPECT_EQ(RunPrefs(dir, {"--prefs", store, "erase-all"}).code, 0);
  EXPECT_EQ(eng::ParseJson(RunPrefs(dir, {"--prefs", store, "dump"}).out), nlohmann::json::object());
}

TEST(PrefsCommand, ExitCodesAndMessages) {
  TempDir dir("tl_prefs_cmd");
  const std::string store = dir.File("prefs.sqlite3");
  const std::string junk = dir.File("junk.bin");
  // The text matters: SQLite accepts an empty file as a new, empty database.
  std::ofstream(junk) << "this is not a database, just some text long enough to have a header";
  // The store has to exist with some other key, so that the "absent" cases fail for the key and
  // not for the file.
  ASSERT_EQ(RunPrefs(dir, {"--prefs", store, "set", "here", "int", "1"}).code, 0);
  // The parent folder does not exist either, so even creating a folder on the way to opening the
  // store would show in the last check.
  const std::string fresh = dir.File("never/created.sqlite3");

  // Code 1 means the request was well formed but the store could not satisfy it; code 2 means the
  // command line itself was wrong. 4294967296 is 2^32, which would turn into 0 if it were cut to
  // 32 bits instead of refused.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;  // expected in stderr (stdout for --help)
  } cases[] = {
      {{"--help"}, 0, "usage: tracklayer prefs"},
      {{"--prefs", store, "get", "absent"}, 1, "no key 'absent'"},
      {{"--prefs", store, "delete", "absent"}, 1, "no key 'absent'"},
      {{"--prefs", junk, "dump"}, 1, "is not an SQLite database"},
      {{"--prefs", fresh, "--bogus", "dump"}, 2, "unknown option '--bogus'"},
      {{"--prefs", fresh}, 2, "missing command"},
      {{"--prefs", fresh, "frob"}, 2, "unknown command 'frob'"},
      {{"--prefs", fresh, "get"}, 2, "'get' takes KEY"},
      {{"--prefs", fresh, "dump", "extra"}, 2, "'dump' takes no arguments"},
      {{"--prefs", fresh, "set", "k", "int", "1.5"}, 2, "'1.5' is not a 32-bit integer"},
      {{"--prefs", fresh, "set", "k", "int", "4294967296"}, 2, "not a 32-bit integer"},
      {{"--prefs", fresh, "set", "k", "float", "fast"}, 2, "'fast' is not a finite float"},
      {{"--prefs", fresh, "set", "k", "float", "inf"}, 2, "not a finite float"},
      {{"--prefs", fresh, "set", "k", "bool", "1"}, 2, "unknown type 'bool'"},
      {{"--prefs"}, 2, "--prefs needs a FILE"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const Result r = RunPrefs(dir, c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // Works as long as --help is the sole case with code 0; another successful case would also be
    // searched for in standard output.
    const std::string& text = c.code == 0 ? r.out : r.err;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  // Bad usage is caught before the store is touched.
  EXPECT_FALSE(fs::exists(dir.path / "never"));
}

TEST(PrefsCommand, WithoutPrefsUsesTheUserDataFolder) {
  TempDir dir("tl_prefs_cmd");
  // Both variables point into the temporary folder, which keeps the run away from the real user's
  // save. The path expected below lies directly under XDG_DATA_HOME.
  const std::string env = "XDG_DATA_HOME=" + Quote(dir.path.string()) + " HOME=" + Quote(dir.path.string());
  ASSERT_EQ(RunPrefs(dir, {"set", "sound", "int", "0"}, env).code, 0);
  EXPECT_TRUE(fs::exists(dir.path / "Tracklayer" / "Tracklayer" / "prefs.sqlite3"));
  EXPECT_EQ(RunPrefs(dir, {"get", "sound"}, env).out, "0\n");
}
