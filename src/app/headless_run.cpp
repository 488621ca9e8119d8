/*
 * Drives an already loaded scene without a window and ends by writing a report. A positive run
 * count hands the playing to PlayLevels, whose records become the report's "levels" list.
 * Otherwise a HeadlessLoop steps the scene: the hook before each frame paces it and lets the bot
 * steer, and the callback after it updates the report and decides whether to stop.
 */
#include "app/headless_run.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/level_runner.h"
#include "app/quit_signals.h"
#include "app/run_report.h"
#include "platform/loop/headless_loop.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"

namespace app {
namespace {

// One record as an entry of the report's "levels".
nlohmann::json RecordJson(const LevelRecord& r) {
  return {{"level", r.level},
          {"template", r.templateName},
          {"state", r.state},
          {"finished", r.finished},
          {"grades", {{"speed", r.speedGrade}, {"capacity", r.capacityGrade}, {"rails", r.railGrade}}},
          {"moneyArrived", r.moneyArrived},
          {"moneyBefore", r.moneyBefore},
          {"moneyAfter", r.moneyAfter},
          {"railsLeft", r.railsLeft},
          {"railMaxCount", r.railMax},
          {"goods", r.goods},
          {"goodsTotal", r.goodsTotal},
          {"slots", r.slots},
          {"coins", r.coins},
          {"coinsTotal", r.coinsTotal},
          {"frames", r.frames},
          {"rssKb", r.rssKb}};
}

}  // namespace

void RunHeadless(GameHost& host, const HeadlessRun& run) {
  eng::Scene& scene = host.GetScene();
  if (run.levels > 0) {
    // Hundreds of levels: the event list would only grow, so it is left out.
    RunReport report(scene, RunReport::Events::Untraced);
    // Here run.frames limits each level rather than the whole run, and the script, bot, until,
    // realTime and quit-signal settings are not read.
    const std::vector<LevelRecord> records =
        PlayLevels(scene, {.runs = run.levels, .career = run.career, .maxFramesPerLevel = run.frames, .frameSeconds = run.frameSeconds});
    nlohmann::json list = nlohmann::json::array();
    for (const LevelRecord& r : records) list.push_back(RecordJson(r));
    report.SetExtra("levels", std::move(list));
    report.AfterFrame();  // notes failed saves
    report.Write(run.reportPath);
    return;
  }
  eng::HeadlessLoop loop(scene, run.frameSeconds);
  if (run.script) loop.SetScript(run.script);
  RouteBot bot;
  const auto start = std::chrono::steady_clock::now();
  // Advances only when pacing to the wall clock. Each due time is measured from start, so one slow
  // frame does not delay the later ones: at 1/60 s a frame, frame 120 is due 2 s after start.
  long frame = 0;
  loop.SetBeforeFrame([&](eng::Scene& s) {
    if (run.realTime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(frame++) * run.frameSeconds));
    if (run.bot) bot.BeforeFrame(s);
  });
  RunReport report(scene);
  loop.Run(run.frames, [&] {
    // Comes before the stop tests, so the frame that ends the run is reported too.
    report.AfterFrame();
    if (run.stopOnQuitSignal && QuitSignalled()) return true;
    return run.until && GameManager::Instance() && GameManager::Instance()->gameState == *run.until;
  });
  report.Write(run.reportPath);
}

}  // namespace app
