// Scene files parsed ahead on worker threads: each listed file is handed
// over once, with its own error, and a file asked for out of order is not
// kept waiting behind the others.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/load_context.h"
#include "platform/data/parse_ahead.h"
#include "temp_dir.h"

using namespace eng;
using nlohmann::json;

TEST(ParseAhead, EachListedFileIsTakenOnceWithItsOwnError) {
  TempDir temp("tl_ahead");
  const std::string dir = temp.path.string();
  std::ofstream(dir + "/one.json") << R"({"n": 1})";
  std::ofstream(dir + "/broken.json") << "[1,";
  ParseAhead ahead({dir + "/one.json", dir + "/broken.json", dir + "/absent.json", dir + "/never.json"}, 2);
  const std::optional<json> one = ahead.Take(dir + "/one.json");
  ASSERT_TRUE(one);
  EXPECT_EQ((*one)["n"], 1);
  EXPECT_FALSE(ahead.Take(dir + "/one.json"));    // taken already
  EXPECT_FALSE(ahead.Take(dir + "/other.json"));  // not on the list
  EXPECT_THROW(ahead.Take(dir + "/broken.json"), SceneLoadError);
  EXPECT_THROW(ahead.Take(dir + "/absent.json"), SceneLoadError);
  // never.json is left untaken: the destructor does not wait for a taker.
}

// Workers keep only a few files ahead of the furthest one asked for: asking
// far down the list first must still get it, and then the rest.
TEST(ParseAhead, AFileFarDownTheListIsNotKeptWaiting) {
  TempDir temp("tl_ahead");
  const std::string dir = temp.path.string();
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(dir + "/f" + std::to_string(i) + ".json");
    std::ofstream(paths.back()) << "[" << i << "]";
  }
  ParseAhead ahead(paths, 2);
  EXPECT_EQ(ahead.Take(paths[39]).value()[0], 39);
  for (int i = 0; i < 39; ++i) EXPECT_EQ(ahead.Take(paths[static_cast<size_t>(i)]).value()[0], i);
}
