#include "bench_levels.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

namespace {

const nlohmann::json* FindLevelList(const nlohmann::json& object) {
  for (const auto& c : object.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "LevelManager") return &c.at("levels");
  for (const auto& child : object.value("children", nlohmann::json::array()))
    if (const nlohmann::json* found = FindLevelList(child)) return found;
  return nullptr;
}

nlohmann::json LevelList(const std::string& assets) {
  const std::string path = assets + "/scenes/main.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  const nlohmann::json doc = nlohmann::json::parse(in);
  for (const auto& object : doc.at("objects"))
    if (const nlohmann::json* list = FindLevelList(object)) return *list;
  throw std::runtime_error(path + ": no LevelManager level list");
}

}  // namespace

int LastShippedLevel() { return static_cast<int>(LevelList(TRACKLAYER_ASSET_DIR).size()); }

int LongLevel() {
  const nlohmann::json list = LevelList(TRACKLAYER_LONG_ASSET_DIR);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("asset", "") == "levels/level_long.json") return static_cast<int>(i) + 1;
  throw std::runtime_error("the benchmark assets list no levels/level_long.json");
}

}  // namespace bench
