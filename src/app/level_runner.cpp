/*
 * Turns the bot's play into one LevelRecord per run. PlayLevels steps the loop and calls
 * AfterFrame after each step; AfterFrame opens a record when a level is ready, fills in the start
 * values on the first Playing frame, and closes it on a result panel or at the frame limit. Close
 * works out what was collected by comparing the level with the totals Open took, so both must see
 * the same level copy.
 */
#include "app/level_runner.h"

#include <unistd.h>

#include <fstream>

#include "cargo/carriage_manage.h"
#include "cargo/coin_collect.h"
#include "cargo/diamond.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "progress/data_manager.h"
#include "progress/upgrade_manager.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "tools/route_bot.h"
#include "tools/upgrade_shopper.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

// Reads 0 while no game data exists, so a record can be opened without it.
int Money() { return DataManager::HasGameData() ? DataManager::gameData().player.Money : 0; }

bool Shown(const eng::Ref<eng::Transform>& panel) { return panel && panel->GetGameObject().ActiveInHierarchy(); }

// Goods still lying in the level copy (those aboard belong to the train), and
// coin pick-ups not yet taken (taking one scales it to nothing).
int GoodsInLevel(eng::GameObject& level) { return static_cast<int>(level.GetComponentsInChildren<Diamond>(true).size()); }

// Counts the taken coins and, when total is not null, also stores the number of all coins found,
// taken or not.
int CoinsTaken(eng::GameObject& level, int* total) {
  const auto coins = level.GetComponentsInChildren<CoinCollect>(true);
  int taken = 0;
  for (const CoinCollect* coin : coins)
    if (coin->GetTransform().LocalScale() == eng::Vec3(0.0f)) ++taken;
  if (total) *total = static_cast<int>(coins.size());
  return taken;
}

// Each entry left in a carriage's posQuene counts as one free slot. Empty carriage entries are
// skipped, and without a train the answer is 0.
int FreeSlots() {
  int free = 0;
  if (const CarriageManage* train = CarriageManage::Instance())
    for (const auto& carriage : train->carriages)
      if (carriage) free += static_cast<int>(carriage->posQuene.size());
  return free;
}

}  // namespace

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // The second field of statm counts pages, not bytes: with 4096-byte pages the factor is 4, so
  // 2500 resident pages give 10000 KB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

LevelRunner::LevelRunner(eng::Scene& scene, int runs, int maxFramesPerLevel)
    : scene_(scene), runs_(runs), maxFrames_(maxFramesPerLevel) {}

// Must run before the train picks anything up, because goodsTotal is simply what lies in the level
// now.
void LevelRunner::Open() {
  LevelManager& levels = *LevelManager::Instance();
  current_ = LevelRecord{};
  current_.level = levels.LevelNum();
  current_.templateName = levels.CurrentTemplateName();
  current_.goodsTotal = GoodsInLevel(*levels.CurrentLevel());
  CoinsTaken(*levels.CurrentLevel(), &current_.coinsTotal);
  current_.moneyArrived = Money();
  openFrame_ = scene_.GetTime().FrameCount();
  open_ = true;
  started_ = false;
}

// Needs the played level still in place: with goodsTotal 30 and 12 goods still lying there, 18
// boarded.
void LevelRunner::Close(bool finished) {
  LevelManager& levels = *LevelManager::Instance();
  const CreateRail* rails = PlayerController::Instance()->GetGameObject().GetComponent<CreateRail>();
  current_.state = GameStateName(GameManager::Instance()->gameState);
  current_.finished = finished;
  current_.moneyAfter = Money();
  current_.railsLeft = rails ? rails->railCount : 0;
  current_.railMax = rails ? rails->railMaxCount : 0;
  current_.goods = current_.goodsTotal - GoodsInLevel(*levels.CurrentLevel());
  current_.coins = CoinsTaken(*levels.CurrentLevel(), nullptr);
  // A run cut off before its start tap has no start frame, so it reports 0 frames.
  current_.frames = started_ ? scene_.GetTime().FrameCount() - startFrame_ : 0;
  current_.rssKb = ResidentKb();
  records_.push_back(current_);
  open_ = false;
}

bool LevelRunner::AfterFrame() {
  GameManager* session = GameManager::Instance();
  const UIManager* ui = UIManager::instance;
  // Until all three managers exist there is nothing to watch, and the loop keeps stepping.
  if (!session || !ui || !LevelManager::Instance()) return false;
  const bool completed = Shown(ui->completedPanel);
  const bool failed = Shown(ui->restartPanel);
  // After Close the old result panel may still be up; requiring both panels hidden keeps the
  // finished level from being opened a second time.
  if (!open_) {
    if (session->gameState == GameStateEnum::Ready && !completed && !failed) Open();
    return false;
  }
  // Taken once per record, on the first Playing frame, when purchases are done and moneyBefore can
  // differ from moneyArrived.
  if (!started_ && session->gameState == GameStateEnum::Playing) {
    const UpgradeManager& shop = *UpgradeManager::Instance();
    current_.speedGrade = shop.upgradeData_Speed.level;
    current_.capacityGrade = shop.upgradeData_Carriage.level;
    current_.railGrade = shop.upgradeData_RailCount.level;
    current_.moneyBefore = Money();
    current_.slots = FreeSlots();
    startFrame_ = scene_.GetTime().FrameCount();
    started_ = true;
  }
  if (completed || failed) {
    Close(completed);
    return static_cast<int>(records_.size()) >= runs_;
  }
  // Counted from Open, so time spent waiting in Ready uses up the limit too. Reaching it ends the
  // whole series, even with runs left to play.
  if (scene_.GetTime().FrameCount() - openFrame_ >= maxFrames_) {
    Close(false);
    return true;
  }
  return false;
}

std::vector<LevelRecord> PlayLevels(eng::Scene& scene, const LevelsPlay& play) {
  eng::HeadlessLoop loop(scene, play.frameSeconds);
  RouteBot bot;
  bot.SetPressResults(true);
  if (play.career) bot.SetShopper(CheapestAffordableCard);
  loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });
  LevelRunner runner(scene, play.runs, play.maxFramesPerLevel);
  // A step comes first, so at least one frame is played before the runner looks at the scene.
  do loop.Step();
  while (!runner.AfterFrame());
  return runner.Records();
}

}  // namespace app
