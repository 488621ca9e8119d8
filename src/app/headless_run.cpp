#include "app/headless_run.h"

#include "app/run_report.h"
#include "platform/loop/headless_loop.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"

namespace app {

void RunHeadless(GameHost& host, const HeadlessRun& run) {
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene, run.frameSeconds);
  if (run.script) loop.SetScript(run.script);
  RouteBot bot;
  if (run.bot) loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });
  RunReport report(scene);
  loop.Run(run.frames, [&] {
    report.AfterFrame();
    return run.until && GameManager::Instance() && GameManager::Instance()->gameState == *run.until;
  });
  report.Write(run.reportPath);
}

}  // namespace app
