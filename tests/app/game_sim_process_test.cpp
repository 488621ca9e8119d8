// `tracklayer sim` run as its own process, the way scripts and CI use it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "process_run.h"
#include "temp_dir.h"
#include "platform/core/json_text_io.h"

namespace {

using Outcome = ProcessOutcome;

// Prepends the subcommand, so the tests spell out only its options.
Outcome RunSim(const TempDir& dir, const std::string& args) { return RunTracklayer(dir, "sim " + args); }

}  // namespace

TEST(SimProcess, BotRunToFinishReports) {
  const TempDir dir("tl_sim");
  const Outcome o = RunSim(dir, "--bot --until Finish --frames 30000");
  // Stops here on a failed run, as there would be no report to parse; the process's own error text
  // goes into the message.
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json r = eng::ParseJson(o.out);
  for (const char* key : {"state", "level", "template", "money", "railCount", "railMaxCount", "railsLaid", "frames",
                          "time", "player", "trainGap", "events"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_EQ(r["state"], "Finish");
  EXPECT_EQ(r["level"], 1);
  EXPECT_EQ(r["template"], "Level_01");
  EXPECT_GT(r["railsLaid"].get<int>(), 0);
  // Fewer frames than the limit show that --until ended the run, not the frame budget.
  EXPECT_LT(r["frames"].get<int>(), 30000);
  EXPECT_EQ(r["player"].size(), 3u);
  ASSERT_TRUE(r["events"].is_array());
  bool sawFinish = false;
  for (const auto& e : r["events"]) {
    EXPECT_TRUE(e.contains("frame")) << eng::DumpJson(e);
    // An event without a state reads as "" here and is passed over.
    if (e.value("state", "") == "Finish") sawFinish = true;
  }
  EXPECT_TRUE(sawFinish);
}

// The moments of the report, as a tester reads them: the completed panel
// half a second at most after the last sale, and nothing sold after it.
TEST(SimProcess, ReportTimesTheMomentsAPlayerSees) {
  const TempDir dir("tl_sim");
  const Outcome o = RunSim(dir, "--bot --frames 2400");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json r = eng::ParseJson(o.out);
  ASSERT_TRUE(r["moments"].is_array()) << o.out;
  // -1 means not seen. Later matches overwrite earlier ones, so each variable ends as the frame of
  // the last such moment.
  int lastSale = -1, panel = -1;
  for (const auto& m : r["moments"]) {
    EXPECT_TRUE(m.contains("frame") && m.contains("kind")) << eng::DumpJson(m);
    if (m["kind"] == "lastSale") lastSale = m["frame"];
    if (m["kind"] == "panelShown" && m.value("panel", "") == "CompletedPanel") panel = m["frame"];
  }
  // This and the next check rule out a missing sale or panel before the gap is judged: two values
  // of -1 would otherwise pass as a gap of 0.
  ASSERT_GT(lastSale, 0) << eng::DumpJson(r["moments"]);
  ASSERT_GT(panel, lastSale) << eng::DumpJson(r["moments"]);
  // 30 frames of 1/60 s are half a second: after a last sale on frame 1500 the panel may come up
  // to frame 1530.
  EXPECT_LE(panel - lastSale, 30) << "frames of 1/60 s";
  // Taken from the event list instead of the moments, so the order is checked against a second
  // record of the same run.
  int lastCredit = -1;
  for (const auto& e : r["events"])
    if (e.contains("money")) lastCredit = e["frame"];
  EXPECT_LE(lastCredit, panel);
}

// With neither a bot nor an input script nothing taps to start, so the run is still Ready after
// exactly the 5 frames asked for.
TEST(SimProcess, LevelOptionPicksTheLevel) {
  const TempDir dir("tl_sim");
  const Outcome o = RunSim(dir, "--level 2 --frames 5");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json r = eng::ParseJson(o.out);
  EXPECT_EQ(r["level"], 2);
  EXPECT_EQ(r["template"], "Level_02");
  EXPECT_EQ(r["state"], "Ready");
  EXPECT_EQ(r["frames"], 5);
}

TEST(SimProcess, BadArgumentsExitTwoWithAMessage) {
  const TempDir dir("tl_sim");
  // A script that exists and holds a tap, so the case using it tests the clash with --bot and not
  // a missing file.
  const std::string script = dir.File("script.json");
  std::ofstream(script) << R"({"events": [{"frame": 2, "type": "tap", "x": 540, "y": 1190}]})";
  // Covers an unknown option, bad values, a missing file and options that do not go together.
  const struct {
    std::string args;
    std::string mentions;  // the message names what is wrong
  } cases[] = {
      {"--bogus", "--bogus"},
      {"--until Nope", "Nope"},
      {"--input '" + dir.File("missing.json") + "'", "missing.json"},
      {"--frames -1", "--frames"},
      {"--input '" + script + "' --bot", "--bot"},
      {"--levels 3", "--bot"},
      {"--bot --levels 3 --career 3", "--career"},
      {"--bot --levels 0", "--levels"},
      {"--bot --career 2 --level 4", "--career"},
      {"--bot --levels 2 --until Finish", "--until"},
      {"--bot --levels 2 --audio", "--audio"},
  };
  // Uses EXPECT throughout, so one failing case does not hide the rest; the arguments are printed
  // to tell them apart.
  for (const auto& c : cases) {
    const Outcome o = RunSim(dir, c.args);
    EXPECT_EQ(o.exitCode, 2) << c.args;
    EXPECT_NE(o.err.find(c.mentions), std::string::npos) << c.args << ": " << o.err;
    // The message belongs on stderr alone, so that a script parsing stdout is not handed text that
    // is no report.
    EXPECT_TRUE(o.out.empty()) << c.args << ": " << o.out;
  }
}

TEST(SimProcess, LevelsReportOneRecordPerRun) {
  const TempDir dir("tl_sim");
  const Outcome o = RunSim(dir, "--bot --levels 2");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const nlohmann::json r = eng::ParseJson(o.out);
  EXPECT_FALSE(r.contains("events"));  // a long run keeps no event list
  ASSERT_EQ(r["levels"].size(), 2u);
  // Records come in playing order: index 0 is level 1 and index 1 is level 2, both finished.
  for (int i = 0; i < 2; ++i) {
    const nlohmann::json& e = r["levels"][static_cast<size_t>(i)];
    EXPECT_EQ(e["level"], i + 1);
    EXPECT_EQ(e["state"], "Finish");
    EXPECT_EQ(e["finished"], true);
    for (const char* key : {"template", "grades", "moneyBefore", "moneyAfter", "railsLeft", "goods", "coins", "frames", "rssKb"})
      EXPECT_TRUE(e.contains(key)) << key;
  }
  EXPECT_EQ(r["level"], 2);  // the run stops at the second result panel
}
