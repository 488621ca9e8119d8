#pragma once
// Watches the bot play one level after another in one process and keeps one
// record per run: how it ended, what it was played with, what it earned.
// A level's record opens when its copy comes up ready and closes when a
// result panel shows (the bot then taps Next level or Try again); a failed
// run and its retry are two records.

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"

namespace app {

struct LevelRecord {
  int level = 0;  // the level number played
  std::string templateName;
  std::string state;      // Finish or Failed; the state a run was cut off in otherwise
  bool finished = false;  // reached the end and showed the completed panel
  int speedGrade = 0, capacityGrade = 0, railGrade = 0;  // owned when the run started
  int moneyArrived = 0;   // balance when the level came up
  int moneyBefore = 0;    // at the start tap, after any purchases
  int moneyAfter = 0;     // when the result panel showed
  int railsLeft = 0, railMax = 0;
  int goods = 0, goodsTotal = 0;  // goods that boarded the train, of those in the level
  int slots = 0;                  // free cargo slots at the start tap
  int coins = 0, coinsTotal = 0;  // coin pick-ups taken, of those in the level
  int frames = 0;                 // from the start tap to the result panel
  long rssKb = 0;                 // resident memory when the record closed
};

class LevelRunner {
public:
  // Stops after `runs` records, or when one level has run `maxFramesPerLevel`
  // frames without a result (a stuck bot: that record is kept unfinished).
  LevelRunner(eng::Scene& scene, int runs, int maxFramesPerLevel);

  // Called after every frame; true once the runner is done.
  bool AfterFrame();
  const std::vector<LevelRecord>& Records() const { return records_; }

private:
  void Open();
  void Close(bool finished);

  eng::Scene& scene_;
  int runs_;
  int maxFrames_;
  bool open_ = false;
  bool started_ = false;
  int openFrame_ = 0;
  int startFrame_ = 0;
  LevelRecord current_;
  std::vector<LevelRecord> records_;
};

struct LevelsPlay {
  int runs = 1;
  bool career = false;  // buy the cheapest affordable card before each run, until none is
  int maxFramesPerLevel = 36000;
  float frameSeconds = 1.0f / 60.0f;
};

// The bot plays `runs` runs in a row on the loaded scene, as a player would:
// start tap, steering, Next level or Try again; in a career, shopping first.
std::vector<LevelRecord> PlayLevels(eng::Scene& scene, const LevelsPlay& play);

// Resident memory of this process in kilobytes; 0 where it cannot be read.
long ResidentKb();

}  // namespace app
