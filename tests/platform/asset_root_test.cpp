// Where the game looks for its assets without --data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/asset_root.h"
#include "temp_dir.h"

using namespace eng;

TEST(AssetRoot, InstalledFolderBesideTheExecutableWinsOverTheSourceTree) {
  TempDir dir;
  const std::filesystem::path prefix = dir.path / "usr";
  std::filesystem::create_directories(prefix / "bin");
  const std::string exe = (prefix / "bin" / "tracklayer").string();
  const std::string installed = (prefix / "share" / "tracklayer").string();
  const std::string source = "/src/assets";

  // Nothing installed yet, or a folder without the main scene: the source tree.
  EXPECT_EQ(FindAssetRoot(exe, "../share/tracklayer", source), source);
  std::filesystem::create_directories(prefix / "share" / "tracklayer" / "scenes");
  EXPECT_EQ(FindAssetRoot(exe, "../share/tracklayer", source), source);

  std::ofstream(prefix / "share" / "tracklayer" / "scenes" / "main.json") << "{}";
  EXPECT_EQ(FindAssetRoot(exe, "../share/tracklayer", source), installed);
  // Unknown executable: only the source tree is left.
  EXPECT_EQ(FindAssetRoot("", "../share/tracklayer", source), source);
}
