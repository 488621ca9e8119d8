// `tracklayer tools` and `sim --scene` run as their own processes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "process_run.h"
#include "temp_dir.h"

namespace {

const char* kLevel = R"({"objects": [{"name": "L", "children": [
  {"name": "Walls", "components": [{"type": "FenceWall", "PathParent": {"ref": "L/Walls/Path"}}],
   "children": [{"name": "Path", "children": [
     {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 8]}, {"name": "C", "position": [6, 0, 8]}]}]}]}]})";

TEST(ToolsCommand, FenceWritesTheLevelInPlaceOrToOut) {
  TempDir dir;
  const std::string level = dir.File("level.json");
  std::ofstream(level) << kLevel;
  const ProcessOutcome toOut = RunTracklayer(dir, "tools fence '" + level + "' --out '" + dir.File("built.json") + "'");
  ASSERT_EQ(toOut.exitCode, 0) << toOut.err;
  EXPECT_EQ(ReadAll(level), kLevel) << "--out leaves the level alone";
  const nlohmann::json built = nlohmann::json::parse(ReadAll(dir.File("built.json")));
  const auto& holder = built["objects"][0]["children"][0]["children"][1];
  EXPECT_EQ(holder["name"], "FenceWall");
  EXPECT_EQ(holder["children"].size(), 2u);

  ASSERT_EQ(RunTracklayer(dir, "tools fence '" + level + "'").exitCode, 0);
  const std::string once = ReadAll(level);
  EXPECT_EQ(once, ReadAll(dir.File("built.json")));
  ASSERT_EQ(RunTracklayer(dir, "tools fence '" + level + "'").exitCode, 0);
  EXPECT_EQ(ReadAll(level), once) << "running it twice gives the same file";
}

TEST(ToolsCommand, RunCommandCallsTheNamedCommand) {
  TempDir dir;
  const ProcessOutcome o = RunTracklayer(dir, "tools run-command ContextMemuDemo ContextMemuDemo Test");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("Test\n"), std::string::npos) << o.err;
}

TEST(ToolsCommand, BadRequestsNameWhatIsWrong) {
  TempDir dir;
  std::ofstream(dir.File("broken.json")) << "{\"objects\": [";
  struct Case {
    std::string args;
    int exitCode;
    std::string message;
  } cases[] = {
      {"tools", 2, "usage"},
      {"tools paint", 2, "unknown tool 'paint'"},
      {"tools fence", 2, "one level file"},
      {"tools fence '" + dir.File("missing.json") + "'", 2, "cannot open"},
      {"tools fence '" + dir.File("broken.json") + "'", 2, "broken.json"},
      {"tools fence a.json --colour red", 2, "unknown argument '--colour'"},
      {"tools run-command Nobody ContextMemuDemo Test", 2, "no object 'Nobody'"},
      {"tools run-command ContextMemuDemo FenceWall Test", 2, "has no FenceWall component"},
      {"tools run-command ContextMemuDemo ContextMemuDemo Explode", 2, "offers Test"},
      {"tools run-command A B", 2, "OBJECT COMPONENT COMMAND"},
  };
  for (const Case& c : cases) {
    const ProcessOutcome o = RunTracklayer(dir, c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << ": " << o.err;
  }
  EXPECT_EQ(ReadAll(dir.File("broken.json")), "{\"objects\": [") << "a refused file is left as it was";
}

TEST(ToolsCommand, SimRunsTheToolsSceneFromAScript) {
  TempDir dir;
  std::ofstream(dir.File("input.json")) << R"({"events": [
      {"frame": 2, "type": "press", "x": 540, "y": 800}, {"frame": 4, "type": "release"},
      {"frame": 5, "type": "key", "key": "Escape"}]})";
  const ProcessOutcome o = RunTracklayer(dir, "sim --scene tools --frames 8 --input '" + dir.File("input.json") + "'");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(nlohmann::json::parse(o.out)["frames"], 8);
  EXPECT_EQ(RunTracklayer(dir, "sim --scene nowhere --frames 1").exitCode, 2);
}

}  // namespace
