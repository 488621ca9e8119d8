// Broken scene and level data is refused when the main scene loads, with the
// file, the object and the field, instead of failing when the level is reached.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "build_info.h"
#include "platform/core/json_text_io.h"
#include "platform/core/late_files.h"
#include "platform/loop/headless_loop.h"
#include "session/level_manager.h"
#include "platform/core/load_context.h"
#include "platform/data/scene_loader.h"
#include "temp_dir.h"

using nlohmann::json;

namespace {

// Calls `visit` on every object description of a document, depth first.
void EachObject(json& objects, const std::function<void(json&)>& visit) {
  for (json& o : objects) {
    visit(o);
    if (o.contains("children")) EachObject(o["children"], visit);
  }
}

// Calls `visit` on every component of the given type.
void EachComponent(json& doc, const std::string& type, const std::function<void(json& object, json& component)>& visit) {
  EachObject(doc["objects"], [&](json& o) {
    if (!o.contains("components")) return;
    for (json& c : o["components"])
      if (c["type"] == type) visit(o, c);
  });
}

// A copy of the shipped assets in a temporary folder, for damaging.
struct DataCopy {
  TempDir dir{"tl_data"};
  DataCopy() {
    std::filesystem::copy(build_info::kAssetDir, dir.path, std::filesystem::copy_options::recursive);
  }
  json Read(const std::string& file) const {
    std::stringstream text;
    text << std::ifstream(dir.File(file)).rdbuf();
    return eng::ParseJson(text.str());
  }
  void Write(const std::string& file, const json& doc) const { std::ofstream(dir.File(file)) << eng::DumpJson(doc, 1); }
  void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
    json doc = Read(file);
    edit(doc);
    Write(file, doc);
  }
  // The load error, or "" when the game loaded.
  std::string LoadError() const {
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.dataDir = dir.path.string();
    try {
      app::GameHost host(options);
    } catch (const eng::SceneLoadError& e) {
      return e.what();
    }
    return "";
  }
  // With the levels read on demand: the error at load ("load: ..."), or
  // else at the first change to the next level ("next: ..."), or "".
  std::string OnDemandError(int level) const {
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.dataDir = dir.path.string();
    options.level = level;
    options.templatesOnDemand = true;
    std::unique_ptr<app::GameHost> host;
    try {
      host = std::make_unique<app::GameHost>(options);
    } catch (const eng::SceneLoadError& e) {
      return std::string("load: ") + e.what();
    }
    eng::HeadlessLoop loop(host->GetScene(), 1.0f / 60.0f);
    loop.Step();
    try {
      LevelManager::Instance()->NextLevel();
    } catch (const eng::SceneLoadError& e) {
      return std::string("next: ") + e.what();
    }
    return "";
  }
};

}  // namespace

TEST(DataCheck, TheShippedDataPasses) { EXPECT_EQ(DataCopy().LoadError(), ""); }

TEST(DataCheck, WhatTheGameNeedsIsCheckedAtLoad) {
  const struct {
    const char* what;
    std::function<void(const DataCopy&)> damage;
    std::vector<std::string> mustContain;
  } kCases[] = {
      {"a template without its LevelMessage",
       [](const DataCopy& d) {
         d.Edit("levels/level_02.json", [](json& doc) {
           json& comps = doc["objects"][0]["components"];
           for (size_t i = 0; i < comps.size(); ++i)
             if (comps[i]["type"] == "LevelMessage") comps.erase(i--);
         });
       },
       {"level_02.json", "needs a LevelMessage"}},
      {"a null sell point",
       [](const DataCopy& d) {
         d.Edit("levels/level_03.json", [](json& doc) {
           EachComponent(doc, "LevelMessage", [](json&, json& c) { c["_sellPos"] = nullptr; });
         });
       },
       {"level_03.json", "field \"LevelMessage._sellPos\"", "not set"}},
      {"a level without an End volume",
       [](const DataCopy& d) {
         d.Edit("levels/level_01.json", [](json& doc) {
           EachObject(doc["objects"], [](json& o) {
             if (o.value("tag", "") == "End") o["tag"] = "Untagged";
           });
         });
       },
       {"level_01.json", "tagged \"End\""}},
      {"a capacity grade whose slot layout no carriage has",
       [](const DataCopy& d) { d.Edit("upgrades/capacity_long.json", [](json& doc) { doc["datas"][1]["ChildIndex"] = 9; }); },
       {"main.json", "ChildIndex", "slot layout 9 does not exist"}},
      {"a main scene without the EventCenter",
       [](const DataCopy& d) {
         d.Edit("scenes/main.json", [](json& doc) {
           EachObject(doc["objects"], [](json& o) {
             if (!o.contains("components")) return;
             json& comps = o["components"];
             for (size_t i = 0; i < comps.size(); ++i)
               if (comps[i]["type"] == "EventCenter") comps.erase(i--);
           });
         });
       },
       {"main.json", "no EventCenter"}},
      {"a level template as the main scene",
       [](const DataCopy& d) { d.Write("scenes/main.json", d.Read("levels/level_01.json")); },
       {"main.json", "looks like a level template"}},
      {"an empty level list",
       [](const DataCopy& d) {
         d.Edit("scenes/main.json", [](json& doc) {
           EachComponent(doc, "LevelManager", [](json&, json& c) { c["levels"] = json::array(); });
         });
       },
       {"main.json", "LevelManager.levels", "empty"}},
      {"an unset level in the list",
       [](const DataCopy& d) {
         d.Edit("scenes/main.json", [](json& doc) {
           EachComponent(doc, "LevelManager", [](json&, json& c) { c["levels"][1] = nullptr; });
         });
       },
       {"main.json", "field \"LevelManager.levels[1]\"", "not set"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    c.damage(data);
    const std::string err = data.LoadError();
    ASSERT_NE(err, "") << "loaded";
    for (const std::string& part : c.mustContain) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

// Levels read when first played get the same checks, then: the level
// played at the start refuses the load, a later one its level change.
TEST(DataCheck, LevelsReadOnDemandAreCheckedWhenFirstPlayed) {
  const auto noMessage = [](json& doc) {
    json& comps = doc["objects"][0]["components"];
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i]["type"] == "LevelMessage") comps.erase(i--);
  };
  const struct {
    const char* what;
    int level;
    std::function<void(const DataCopy&)> damage;
    std::vector<std::string> mustContain;  // empty: no error
  } kCases[] = {
      {"the shipped data", 1, [](const DataCopy&) {}, {}},
      {"a broken level that is not played", 1,
       [&](const DataCopy& d) { d.Edit("levels/level_05.json", noMessage); }, {}},
      {"the first level played without its LevelMessage", 2,
       [&](const DataCopy& d) { d.Edit("levels/level_02.json", noMessage); },
       {"load: ", "level_02.json", "needs a LevelMessage"}},
      {"the next level without its LevelMessage", 1,
       [&](const DataCopy& d) { d.Edit("levels/level_02.json", noMessage); },
       {"next: ", "level_02.json", "needs a LevelMessage"}},
      {"the next level not JSON", 2,
       [](const DataCopy& d) { std::ofstream(d.dir.File("levels/level_03.json")) << "{\"objects\": ["; },
       {"next: ", "level_03.json", "not valid JSON"}},
      {"the next level missing", 3,
       [](const DataCopy& d) { std::filesystem::remove(d.dir.File("levels/level_04.json")); },
       {"next: ", "level_04.json", "cannot open"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    c.damage(data);
    const std::string err = data.OnDemandError(c.level);
    if (c.mustContain.empty()) {
      EXPECT_EQ(err, "");
    }
    for (const std::string& part : c.mustContain) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

// In the browser the later levels may still be on their way at a level
// change: it waits, changing nothing (a second tap is not a second change),
// and is made once they are in; if they come without that level, the change
// fails as for a level that is missing, and the level played stays.
TEST(DataCheck, ALevelChangeWaitsForALevelStillOnItsWay) {
  const struct {
    const char* what;
    bool arrives;
  } kCases[] = {{"the level arrives", true}, {"the files come without it", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    const std::string file = data.dir.File("levels/level_02.json");
    std::filesystem::rename(file, file + ".away");
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.dataDir = data.dir.path.string();
    options.templatesOnDemand = true;
    app::GameHost host(options);
    eng::HeadlessLoop loop(host.GetScene(), 1.0f / 60.0f);
    loop.Step();
    struct Coming {  // nothing is coming once the case ends, whatever fails
      Coming() { eng::SetFilesStillComing(true); }
      ~Coming() { eng::SetFilesStillComing(false); }
    } coming;
    LevelManager& levels = *LevelManager::Instance();
    levels.NextLevel();
    loop.Step();
    levels.NextLevel();
    loop.Step();
    EXPECT_TRUE(levels.WaitingForFiles());
    EXPECT_EQ(levels.CurrentTemplateName(), "Level_01");
    EXPECT_EQ(levels.LevelNum(), 2);
    const int errorsBefore = host.GetScene().StepErrorCount();

    if (c.arrives) std::filesystem::rename(file + ".away", file);
    eng::NoteFilesArrived();
    loop.Step();
    EXPECT_FALSE(levels.WaitingForFiles());
    if (c.arrives) {
      EXPECT_EQ(levels.CurrentTemplateName(), "Level_02");
      EXPECT_EQ(host.GetScene().StepErrorCount(), errorsBefore);
    } else {
      EXPECT_EQ(levels.CurrentTemplateName(), "Level_01");
      ASSERT_EQ(host.GetScene().StepErrorCount(), errorsBefore + 1);
      EXPECT_NE(host.GetScene().StepErrors().back().message.find("level_02.json"), std::string::npos)
          << host.GetScene().StepErrors().back().message;
    }
    loop.Step();
    EXPECT_EQ(levels.LevelNum(), 2);
  }
}
