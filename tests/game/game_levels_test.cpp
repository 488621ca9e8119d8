// Level changes reset the whole run (the bot finishing every shipped level:
// game_shipped_levels_test.cpp).

#include <climits>
#include <set>
#include <stdexcept>

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {
constexpr int kTemplateCount = 30;

std::set<std::string> Templates() {
  std::set<std::string> names;
  for (int n = 1; n <= kTemplateCount; ++n) names.insert((n < 10 ? "Level_0" : "Level_") + std::to_string(n));
  return names;
}
const std::set<std::string> kTemplates = Templates();

int ActiveCopies(const LevelManager& levels) {
  int active = 0;
  for (const eng::Transform* copy : levels.LevelParent()->GetTransform().Children())
    if (copy->GetGameObject().ActiveSelf()) ++active;
  return active;
}
}  // namespace

class LevelChange : public GameFixture {
protected:
  // What a fresh level must look like, whatever the run before it left.
  void ExpectReadyForANewRun() {
    EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
    EXPECT_TRUE(Session().tapToStart->ActiveInHierarchy());
    EXPECT_TRUE(Shown(Ui().upgradePanel));
    EXPECT_FALSE(Shown(Ui().completedPanel));
    EXPECT_FALSE(Shown(Ui().restartPanel));
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    EXPECT_EQ(Rails().railCount, Rails().railMaxCount);
    EXPECT_EQ(Rails().railMaxCount, Shop().upgradeData_RailCount.Current().Count);

    const eng::Transform& t = Player().GetTransform();
    EXPECT_LT(glm::length(t.Position()), 1e-5f);
    EXPECT_LT(glm::distance(t.Forward(), eng::Vec3(0, 0, 1)), 1e-5f);
    EXPECT_TRUE(Player().Character()->Enabled());

    EXPECT_EQ(Rails().trackSpline->Points(), trackStart_);
    EXPECT_TRUE(Rails().currentPos.empty());
    EXPECT_TRUE(Player().rails.empty());
    for (const auto& rail : laidBefore_) EXPECT_FALSE(rail->ActiveSelf());
    for (size_t i = 0; i < trainStart_.size(); ++i)
      EXPECT_FLOAT_EQ(Player().splineControllers[i]->Position(), trainStart_[i]);

    // One active copy, the current one; earlier copies inactive beside it.
    EXPECT_EQ(ActiveCopies(Levels()), 1);
    EXPECT_TRUE(Levels().CurrentLevel()->ActiveSelf());
    EXPECT_EQ(Levels().CurrentLevel()->Name(), Levels().CurrentTemplateName());
    EXPECT_EQ(Levels().levelNumText->GetText(), "Level " + std::to_string(Levels().LevelNum()));

    // Back on the main camera almost at once, below it the new level's camera.
    EXPECT_EQ(Levels().GetLevelMessage()->virtualCamera->Priority(), 9);
    EXPECT_EQ(Session().cinema_Main->Priority(), 10);
    EXPECT_FLOAT_EQ(eng::Camera::Main(Scene())->GetGameObject().GetComponent<eng::CameraBrain>()->defaultBlendTime,
                    0.01f);
  }

  void BootAndPlayAWhile(int level) {
    Boot(level);
    trackStart_ = Rails().trackSpline->Points();
    for (const auto& f : Player().splineControllers) trainStart_.push_back(f->Position());
    StartRun();
    Step(300);  // straight ahead: rails laid, budget spent, maybe a fall into a pond
    Player().GetTransform().SetRotation(eng::math::Euler(0, 30, 0));
    for (const auto& rail : Player().rails) laidBefore_.push_back(rail);
    ASSERT_GT(laidBefore_.size(), 10u);
    ASSERT_LT(Gauge(), 1.0f);
  }

  std::vector<eng::Vec3> trackStart_;
  std::vector<float> trainStart_;
  std::vector<eng::Ref<eng::GameObject>> laidBefore_;
};

TEST_F(LevelChange, NextAndRestart) {
  const struct {
    int level;
    bool restart;
    int expectLevel;
    const char* expectTemplate;  // null: any, drawn at random
  } cases[] = {
      {1, false, 2, "Level_02"},
      {5, false, 6, "Level_06"},
      {kTemplateCount, false, kTemplateCount + 1, nullptr},
      {3, true, 3, "Level_03"},
      {kTemplateCount + 2, true, kTemplateCount + 2, nullptr},
      // A damaged save or --level near the top: the step cannot wrap round.
      {INT_MAX, false, LevelManager::kMaxLevelNum, nullptr},
      {LevelManager::kMaxLevelNum, false, LevelManager::kMaxLevelNum, nullptr},
      {LevelManager::kMaxLevelNum - 1, false, LevelManager::kMaxLevelNum, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.restart ? " restarted" : " advanced"));
    BootAndPlayAWhile(c.level);
    if (c.restart)
      Levels().RestartLevel();
    else
      Levels().NextLevel();
    EXPECT_EQ(Levels().LevelNum(), c.expectLevel);
    EXPECT_EQ(eng::Prefs().GetInt(NameCode::LevelNum), c.expectLevel);
    if (c.expectTemplate) {
      EXPECT_EQ(Levels().CurrentTemplateName(), c.expectTemplate);
    } else {
      EXPECT_EQ(kTemplates.count(Levels().CurrentTemplateName()), 1u) << Levels().CurrentTemplateName();
    }
    EXPECT_EQ(CountEvents(NameCode::GameReStartEvent), c.restart ? 1 : 0);
    EXPECT_EQ(ActiveCopies(Levels()), 1);
    ExpectReadyForANewRun();
    Step();
    EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
    // The finished copy is gone by the end of the frame.
    EXPECT_EQ(Levels().LevelParent()->GetTransform().ChildCount(), 1);
    TearDown();
    trackStart_.clear();
    trainStart_.clear();
    laidBefore_.clear();
  }
}

TEST_F(LevelChange, BeyondTheListTemplatesAreDrawnAtRandom) {
  BootAndPlayAWhile(kTemplateCount);
  std::set<std::string> drawn;
  for (int i = 0; i < 12; ++i) {
    Levels().NextLevel();
    drawn.insert(Levels().CurrentTemplateName());
    EXPECT_EQ(Levels().levelNumText->GetText(), "Level " + std::to_string(kTemplateCount + 1 + i));
    EXPECT_EQ(ActiveCopies(Levels()), 1);
  }
  EXPECT_GE(drawn.size(), 2u);
  for (const auto& name : drawn) EXPECT_EQ(kTemplates.count(name), 1u) << name;
  ExpectReadyForANewRun();
  // Finished copies are destroyed at the end of the frame, not kept: a long
  // session stays the same size.
  Step();
  EXPECT_EQ(Levels().LevelParent()->GetTransform().ChildCount(), 1);
}

TEST_F(LevelChange, ALevelNumberBeyondTheLastIsReadAsTheLastWithAWarning) {
  std::vector<std::string> errors;
  eng::log::SetSink([&](std::string_view line, bool error) {
    if (error) errors.emplace_back(line);
  });
  Boot(INT_MAX);
  eng::log::SetSink({});
  EXPECT_EQ(Levels().LevelNum(), LevelManager::kMaxLevelNum);
  EXPECT_EQ(kTemplates.count(Levels().CurrentTemplateName()), 1u) << Levels().CurrentTemplateName();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("2147483647"), std::string::npos) << errors[0];
}

TEST_F(LevelChange, ARestartOfACopyNoTemplateNamesStillLeavesALevel) {
  Boot(3);
  Levels().CurrentLevel()->SetName("Renamed");
  EXPECT_THROW(Levels().ReStartLevel(), std::out_of_range);
  ASSERT_NE(Levels().CurrentLevel(), nullptr);
  EXPECT_TRUE(Levels().CurrentLevel()->ActiveSelf());
  EXPECT_EQ(Levels().CurrentTemplateName(), "Level_03");
  Step();
  EXPECT_EQ(ActiveCopies(Levels()), 1);
  Levels().NextLevel();
  EXPECT_EQ(Levels().CurrentTemplateName(), "Level_04");
  EXPECT_EQ(eng::Prefs().GetInt(NameCode::LevelNum), 4);
}

// Read on demand (the browser's start), only the levels played are loaded,
// and each level change plays the template it would have with all loaded.
TEST_F(LevelChange, OnDemandOnlyThePlayedLevelsAreLoaded) {
  const struct {
    int level;
    std::vector<const char*> steps;  // "next", "restart" (the result panels') or "again" (same copy)
    std::vector<std::string> expectLoaded;  // null-free, in play order; empty: one drawn at random
  } cases[] = {
      {1, {"restart"}, {"Level_01"}},
      {3, {"next"}, {"Level_03", "Level_04"}},
      {4, {"restart", "again", "next", "restart"}, {"Level_04", "Level_05"}},
      {kTemplateCount, {"next"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    templatesOnDemand_ = true;
    BootAndPlayAWhile(c.level);
    for (const char* step : c.steps) {
      if (std::string(step) == "next") Levels().NextLevel();
      else if (std::string(step) == "restart") Levels().RestartLevel();
      else Levels().ReStartLevel();
      EXPECT_EQ(ActiveCopies(Levels()), 1);
    }
    std::vector<std::string> loaded;
    for (eng::GameObject* t : Levels().Templates()) loaded.push_back(t ? t->Name() : "(null)");
    if (!c.expectLoaded.empty()) {
      EXPECT_EQ(loaded, c.expectLoaded);
      EXPECT_EQ(Levels().CurrentTemplateName(), c.expectLoaded.back());
    } else {
      // The last listed level, then one drawn at random beyond the list.
      ASSERT_GE(loaded.size(), 1u);
      EXPECT_LE(loaded.size(), 2u);
      EXPECT_EQ(kTemplates.count(Levels().CurrentTemplateName()), 1u) << Levels().CurrentTemplateName();
    }
    EXPECT_EQ(Levels().DeferredCount() + static_cast<int>(loaded.size()), kTemplateCount);
    ExpectReadyForANewRun();
    TearDown();
    trackStart_.clear();
    trainStart_.clear();
    laidBefore_.clear();
  }
}

TEST_F(LevelChange, WithTheSceneEveryLevelIsLoaded) {
  Boot(3);
  EXPECT_EQ(Levels().DeferredCount(), 0);
  EXPECT_EQ(static_cast<int>(Levels().Templates().size()), kTemplateCount);
}

// Plays each level as a person would, following its route, until the end
// volume. Fails when someone edits a level into one that cannot be finished.
