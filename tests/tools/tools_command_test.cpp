// `tracklayer tools` and `sim --scene` run as their own processes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "process_run.h"
#include "temp_dir.h"
#include "platform/core/json_text_io.h"
#include "tools/file_replace.h"

namespace {

// Three path points make an L, 8 units along z and then 6 along x. A fence over them has two
// segments, which is why the first test expects two children in the holder.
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
  const nlohmann::json built = eng::ParseJson(ReadAll(dir.File("built.json")));
  // Walls starts with Path as its one child, so the holder the tool adds is found at index 1,
  // after it.
  const auto& holder = built["objects"][0]["children"][0]["children"][1];
  EXPECT_EQ(holder["name"], "FenceWall");
  EXPECT_EQ(holder["children"].size(), 2u);

  ASSERT_EQ(RunTracklayer(dir, "tools fence '" + level + "'").exitCode, 0);
  const std::string once = ReadAll(level);
  // The run in place has to give the same text as --out did, since both start from the same level.
  EXPECT_EQ(once, ReadAll(dir.File("built.json")));
  // This run starts from a level that already has a FenceWall holder. Equal text means the old
  // holder is replaced rather than joined by a second one.
  ASSERT_EQ(RunTracklayer(dir, "tools fence '" + level + "'").exitCode, 0);
  EXPECT_EQ(ReadAll(level), once) << "running it twice gives the same file";
}

// Levels the tool would damage: refused with exit 2 and the file left byte for byte.
TEST(ToolsCommand, FenceRefusesLevelsItWouldDamage) {
  TempDir dir;
  // Splices two pieces of JSON into one level: `fence` is the PathParent field of the FenceWall on
  // L/Walls, and `children` is the inside of the Walls children array, without its brackets.
  auto level = [](const std::string& fence, const std::string& children) {
    return R"({"objects": [{"name": "L", "children": [{"name": "Walls", "components": [{"type": "FenceWall", )" + fence +
           R"(}], "children": [)" + children + "]}]}]}";
  };
  // A bare list with no brackets, so it can stand directly under Walls or inside the children of
  // another object.
  const std::string points = R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 8]}, {"name": "C", "position": [6, 0, 8]})";
  // Each case pairs a level with a part of the message that must explain the refusal. In the last
  // one every coordinate fits a float, but the points are 2e19 apart and that squared is 4e38,
  // above the largest float of about 3.4e38.
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      // The build replaced the holder, and the authored points with it (exit 0).
      {"path parent is the holder", level(R"("PathParent": {"ref": "L/Walls/FenceWall"})", R"({"name": "FenceWall", "children": [)" + points + "]}"),
       "the path points would be deleted"},
      {"path parent inside the holder",
       level(R"("PathParent": {"ref": "L/Walls/FenceWall/P"})", R"({"name": "FenceWall", "children": [{"name": "P", "children": [)" + points + "]}]}"),
       "the path points would be deleted"},
      {"path parent is the fence's own object", level(R"("PathParent": {"ref": "L/Walls"})", points), "its own object"},
      {"a fence inside another's holder",
       level(R"("PathParent": {"ref": "L/Walls/Path"})", R"({"name": "Path", "children": [)" + points +
                 R"(]}, {"name": "FenceWall", "components": [{"type": "FenceWall", "PathParent": {"ref": "L/Walls/FenceWall/Q"}}], "children": [{"name": "Q", "children": [)" +
                 points + "]}]}"),
       "lies in the \"FenceWall\" holder of L/Walls"},
      // The wall's length overflowed: null was written into positions and sizes, and the file no longer loaded.
      {"points 2e19 apart",
       level(R"("PathParent": {"ref": "L/Walls/Path"})", R"({"name": "Path", "children": [{"name": "A", "position": [-1e19, 0, 0]}, {"name": "B", "position": [1e19, 0, 0]}, {"name": "C", "position": [1e19, 0, 5]}]})"),
       "not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("level.json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // process starts. Opening it also cuts off what the case before wrote.
    std::ofstream(path) << c.text;
    const ProcessOutcome o = RunTracklayer(dir, "tools fence '" + path + "'");
    EXPECT_EQ(o.exitCode, 2) << o.err;
    // The exit code alone would also accept a refusal for some other reason, so the message is
    // checked too.
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(ReadAll(path), c.text);
  }
}

// Where the tool writes: the file keeps its mode, a link stays a link and
// its target gets the walls, and no partial file is left after a failure.
TEST(ToolsCommand, FenceKeepsTheFileItReplaces) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string level = dir.File("level.json");
  // With 0444 the level can't be opened for writing by an ordinary user, so this mode also
  // requires that the tool can replace a read-only file and hand it back read-only.
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0600), fs::perms(0640)}) {
    std::ofstream(level) << kLevel;
    fs::permissions(level, mode);
    ASSERT_EQ(RunTracklayer(dir, "tools fence '" + level + "'").exitCode, 0);
    EXPECT_EQ(fs::status(level).permissions(), mode) << std::oct << static_cast<int>(mode);
    EXPECT_NE(ReadAll(level), kLevel);
    // Without this the next round could not open the 0444 file for writing, and a file left over
    // would also pass its old mode on.
    fs::remove(level);
  }

  fs::create_directories(dir.path / "real");
  std::ofstream(dir.File("real/level.json")) << kLevel;
  // A relative link target is resolved from the folder that holds the link, so this points to
  // real/level.json in the temp folder whatever the working directory is.
  fs::create_symlink("real/level.json", dir.path / "linked.json");
  ASSERT_EQ(RunTracklayer(dir, "tools fence '" + dir.File("linked.json") + "'").exitCode, 0);
  // Renaming a new file onto the link's own path would have turned the link into a plain file.
  EXPECT_TRUE(fs::is_symlink(dir.path / "linked.json"));
  EXPECT_NE(ReadAll(dir.File("real/level.json")).find("FenceWall\""), std::string::npos);

  // The loop above removed the level, so it is written again for the failing --out run.
  std::ofstream(level) << kLevel;
  fs::create_directories(dir.path / "outdir");
  const ProcessOutcome o = RunTracklayer(dir, "tools fence '" + level + "' --out '" + dir.File("outdir") + "'");
  // A target that can't be written gives 1, unlike the 2 that a refused level or a bad request
  // gives.
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("is a folder"), std::string::npos) << o.err;
  EXPECT_TRUE(fs::is_directory(dir.path / "outdir"));
  for (const auto& entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
}

TEST(ToolsFileReplace, ARefusedOrFailedWriteLeavesTheTargetAndNoPartialFile) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string target = dir.File("t.json");
  std::ofstream(target) << "old";
  std::string seen;
  // The third argument is a check that gets the path of the partial file once the text is in it
  // and before the target changes. Throwing from it stops the replacement, and the exception
  // reaches the caller.
  EXPECT_THROW(ReplaceFileText(target, "new", [&](const std::string& partial) {
                 seen = ReadAll(partial);
                 throw std::runtime_error("refused");
               }),
               std::runtime_error);
  EXPECT_EQ(seen, "new") << "the check sees the written text";
  EXPECT_EQ(ReadAll(target), "old");
  fs::create_directories(dir.path / "ro");
  // Mode 0555 lets the folder be listed but takes no new files, so the write fails before any text
  // could reach a target there.
  fs::permissions(dir.path / "ro", fs::perms(0555));
  // As root a read-only folder is still writable: then this case says nothing.
  if (::access(dir.File("ro").c_str(), W_OK) != 0) {
    EXPECT_THROW(ReplaceFileText(dir.File("ro/t.json"), "new", [](const std::string&) {}), std::runtime_error);
  }
  // Write permission comes back before the search below, so that TempDir can also delete whatever
  // might have been left inside.
  fs::permissions(dir.path / "ro", fs::perms(0755));
  for (const auto& entry : fs::recursive_directory_iterator(dir.path))
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  // A check that returns normally lets the replacement go through, which shows that the earlier
  // failures did not block later writes to the same target.
  ReplaceFileText(target, "new", [](const std::string&) {});
  EXPECT_EQ(ReadAll(target), "new");
}

TEST(ToolsCommand, RunCommandCallsTheNamedCommand) {
  TempDir dir;
  // The arguments are the object, the component and the command, in that order. Here the object
  // and the component happen to share a name.
  const ProcessOutcome o = RunTracklayer(dir, "tools run-command ContextMemuDemo ContextMemuDemo Test");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The command's log line is looked for on standard error, with its line end, so a longer word
  // starting with Test would not match.
  EXPECT_NE(o.err.find("Test\n"), std::string::npos) << o.err;
}

TEST(ToolsCommand, BadRequestsNameWhatIsWrong) {
  TempDir dir;
  // The text stops inside an open array, so the parser fails at the end of the input.
  std::ofstream(dir.File("broken.json")) << "{\"objects\": [";
  // Most rows differ from a valid request in one place. For `--colour` no a.json is written here,
  // yet the argument is what gets named, so arguments are checked before the level is opened. The
  // run-command rows fail at the object, then the component, then the command.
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
  // The press at frame 2 is held through frame 3 and let go at frame 4, with Escape at frame 5.
  // All of it falls within the 8 frames of the run.
  std::ofstream(dir.File("input.json")) << R"({"events": [
      {"frame": 2, "type": "press", "x": 540, "y": 800}, {"frame": 4, "type": "release"},
      {"frame": 5, "type": "key", "key": "Escape"}]})";
  const ProcessOutcome o = RunTracklayer(dir, "sim --scene tools --frames 8 --input '" + dir.File("input.json") + "'");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The whole of standard output is parsed as one JSON document, so a stray line printed there
  // would fail the test.
  EXPECT_EQ(eng::ParseJson(o.out)["frames"], 8);
  EXPECT_EQ(RunTracklayer(dir, "sim --scene nowhere --frames 1").exitCode, 2);
}

}  // namespace
