/*
 * Parses the main scene of an asset folder, searches its object tree for the LevelManager
 * component and turns positions in its level list into level numbers. The file is read again on
 * each call, and a missing file or list throws.
 */
#include "bench_levels.h"

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

namespace {

// The level list of the LevelManager in this object or below it, or null.
const nlohmann::json* FindLevelList(const nlohmann::json& object) {
  // An object's own components come before its children, so the first match in depth-first order
  // wins.
  if (object.contains("components"))
    for (const auto& c : object["components"])
      if (c.value("type", "") == "LevelManager") return &c.at("levels");
  if (object.contains("children"))
    for (const auto& child : object["children"])
      if (const nlohmann::json* found = FindLevelList(child)) return found;
  return nullptr;
}

nlohmann::json LevelList(const std::string& assets) {
  const std::string path = assets + "/scenes/main.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  const nlohmann::json doc = nlohmann::json::parse(in);
  // The pointer leads into doc, which dies on return, so the list is copied out.
  for (const auto& object : doc.at("objects"))
    if (const nlohmann::json* list = FindLevelList(object)) return *list;
  throw std::runtime_error(path + ": no LevelManager level list");
}

}  // namespace

int LastShippedLevel() { return static_cast<int>(LevelList(TRACKLAYER_ASSET_DIR).size()); }

std::string LongAssetDir() { return TRACKLAYER_LONG_ASSET_DIR; }

int LongLevel() {
  const nlohmann::json list = LevelList(LongAssetDir());
  // Levels count from 1: an entry at index 4 is level 5.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].value("asset", "") == "levels/level_long.json") return static_cast<int>(i) + 1;
  throw std::runtime_error("the benchmark assets list no levels/level_long.json");
}

}  // namespace bench
