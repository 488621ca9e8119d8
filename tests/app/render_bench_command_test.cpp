// tracklayer bench-render from the outside: bad arguments are usage errors
// (exit 2), no display is one clear line (exit 1), and with a display a
// short run prints one JSON object with the agreed fields.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "build_info.h"
#include "platform/core/json_text_io.h"

namespace {

struct BenchRun {
  // Keeps -1 if the shell cannot be started or ends abnormally, which fails every exit code check
  // below.
  int code = -1;
  std::string out;
};

// Runs the command line through the shell, standard error folded into the output.
BenchRun RunBench(const std::string& arguments, const std::string& env = "") {
  // The arguments are pasted in unquoted, so the shell splits them into words; a value with spaces
  // would need its own quotes. env comes before the program and may be assignments or a wrapper
  // command such as env -u.
  const std::string command = env + " '" + std::string(build_info::kTracklayer) + "' bench-render " + arguments + " 2>&1";
  BenchRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// Has no display check of its own: the arguments must be refused before a display is looked for,
// or a machine without one would give exit code 1 instead of 2.
TEST(RenderBenchCommand, RefusesBadArguments) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  for (const Case& c : {Case{"--size 540", "--size takes WIDTHxHEIGHT"}, Case{"--frames 0", "--frames"},
                        Case{"--rails -3", "--rails"}, Case{"--fast", "unknown argument '--fast'"},
                        Case{"--quality medium", "--quality must be auto, high or low, not \"medium\""}}) {
    SCOPED_TRACE(c.arguments);
    const BenchRun r = RunBench(c.arguments);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST(RenderBenchCommand, WithoutADisplaySaysSo) {
  // env -u removes the variables for the child alone, so the tests that follow still see the
  // display.
  const BenchRun r = RunBench("--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("tracklayer bench-render: no display"), std::string::npos) << r.out;
}

TEST(RenderBenchCommand, PrintsOneJsonReport) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (DISPLAY)";
  const BenchRun r = RunBench("--size 180x320 --frames 4 --rails 300 --warmup 30");
  ASSERT_EQ(r.code, 0) << r.out;
  // The report is the last line; drivers may chatter before it.
  const size_t start = r.out.rfind('{', r.out.rfind("\"size\""));
  // The search finds the last "size" and then the nearest brace before it. That is the report's
  // opening brace only while "size" comes ahead of any nested object: in
  // {"size":"180x320","scene":{...}} it skips the brace of "scene". Everything from there to the
  // end of the output goes to the parser.
  ASSERT_NE(start, std::string::npos) << r.out;
  const nlohmann::json report = eng::ParseJson(r.out.substr(start));
  EXPECT_EQ(report["size"], "180x320");
  EXPECT_EQ(report["frames"], 4);
  for (const char* part : {"scene", "no_shadows", "scene_with_swap", "empty"}) {
    EXPECT_GT(report[part]["median_ms"].get<double>(), 0.0);
    // A 95th percentile cannot lie below the median of the same samples, however few frames were
    // timed.
    EXPECT_GE(report[part]["p95_ms"].get<double>(), report[part]["median_ms"].get<double>());
  }
  // The timings and ratios are only required to be positive, since their size depends on the
  // machine.
  EXPECT_GT(report["shadow_ratio"].get<double>(), 0.0);
  // The report may count more rails than the 300 asked for, but not fewer.
  EXPECT_GE(report["rails"].get<int>(), 300);
  EXPECT_GT(report["scene_to_empty"].get<double>(), 0.0);
}

TEST(RenderBenchCommand, DrawsAtPlaysQualitySteps) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (DISPLAY)";
  struct Case {
    const char* name;
    int msaa;
    const char* shadows;
    double scale;
  };
  // Each row is a quality name with the settings it must resolve to: low turns multisampling off,
  // hardens the shadows and draws at 0.67 of the size.
  for (const Case& c : {Case{"high", 4, "soft", 1.0}, Case{"low", 0, "hard", 0.67}}) {
    SCOPED_TRACE(c.name);
    const BenchRun r = RunBench(std::string("--size 180x320 --frames 2 --rails 100 --warmup 10 --quality ") + c.name);
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json report = eng::ParseJson(r.out.substr(r.out.rfind('{', r.out.rfind("\"size\""))));
    EXPECT_EQ(report["quality"]["name"], c.name);
    EXPECT_EQ(report["quality"]["msaa"], c.msaa);
    EXPECT_EQ(report["quality"]["shadows"], c.shadows);
    // The tolerance allows for a scale held as a 32-bit float, where 0.67 widens to about
    // 0.67000002.
    EXPECT_NEAR(report["quality"]["render_scale"].get<double>(), c.scale, 1e-3);
    EXPECT_GT(report["scene"]["median_ms"].get<double>(), 0.0);
  }
}
