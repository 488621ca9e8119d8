// The HUD around the run and the shop: the upgrade cards' grades, effects,
// top grade and purchase pop; the rails left, the low-rails warning and the
// progress bar; the win panel's count of the run's coins.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/pickup_pop.h"
#include "ui/run_hud.h"
#include "ui/upgrade_card.h"
#include "ui/win_tally.h"

namespace {

// "+N", as the HUD writes a gain.
std::string Plus(int n) {
  std::string out = std::to_string(n);
  out.insert(out.begin(), '+');
  return out;
}

// Counts matches that do not overlap, since each search resumes after the last one. The pips are
// several bytes long in UTF-8, so they are matched as strings. The piece must not be empty, or the
// search would never advance.
int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

}  // namespace

class Hud : public GameFixture {
protected:
  // Looks the card up on each call, so the result belongs to the scene of the latest Boot.
  UpgradeCard& Card(const char* name) {
    eng::GameObject* go = Scene().Find(std::string("Canvas/UpgradePanel/") + name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<UpgradeCard>();
  }
  RunHud& Run() { return *Scene().Find("Canvas/Gauge")->GetComponent<RunHud>(); }
  // Writes the shared game data directly. A test that needs the shop to take the new sum into
  // account calls Shop().InitData() afterwards.
  static void SetMoney(int money) { DataManager::gameData().player.Money = money; }
};

// Filled pips equal the grade and hollow ones the grades still to buy: 4 of 8 gives four and four,
// while 12 of 12 leaves none hollow.
TEST(UpgradeCardPips, OnePipPerGradeFilledUpToTheOneOwned) {
  struct Case {
    int grade, top, filled, hollow;
  } const kCases[] = {{1, 10, 1, 9}, {4, 8, 4, 4}, {12, 12, 12, 0}, {1, 1, 1, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.grade << " of " << c.top);
    const std::string pips = UpgradeCard::PipText(c.grade, c.top);
    EXPECT_EQ(Count(pips, "\u25CF"), c.filled);
    EXPECT_EQ(Count(pips, "\u25CB"), c.hollow);
  }
}

TEST_F(Hud, CardsSayWhatTheNextGradeGivesAndATopGradeIsGoldNotGrey) {
  // Rails at their top grade, speed one below, capacity at the start; no coins.
  Boot(1, [] {
    eng::Prefs().SetInt(NameCode::PreRailCountGrade, 99);  // clamped to the top
    eng::Prefs().SetInt(NameCode::PreSpeedGrade, 2);
  });
  Step();
  const UpgradeManager& shop = Shop();
  struct Case {
    const char* card;
    bool top;
    std::string effect;  // what the line starts with and ends with
    std::string unit;
  } const kCases[] = {
      {"Speed_Btn", false, "+", "% speed"},
      {"Capacity_Btn", false, "+", " slots"},
      {"Tools_Btn", true, std::to_string(shop.upgradeData_RailCount.rows.back().Count), " rails"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.card);
    UpgradeCard& card = Card(c.card);
    const auto* go = &card.GetGameObject();
    const eng::Button& button = *go->GetComponent<eng::Button>();
    // Disabled in all three cases, but for two reasons: no coins for the first two cards, no
    // further grade for the third. The colours checked below tell these apart.
    EXPECT_FALSE(button.Interactable());
    const std::string effect = card.effect->GetText();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with c.effect.
    EXPECT_EQ(effect.rfind(c.effect, 0), 0u) << effect;
    // Guards the subtraction below, which would wrap round for a text shorter than its unit.
    ASSERT_GE(effect.size(), c.unit.size());
    EXPECT_EQ(effect.substr(effect.size() - c.unit.size()), c.unit);
    EXPECT_EQ(Count(card.pips->GetText(), "\u25CF"), card.Grade());
    if (c.top) {
      EXPECT_EQ(card.price->GetText(), "MAX");
      // The button is disabled here as well, yet the colour drawn must be the card's own gold with
      // no dimming on it.
      EXPECT_EQ(go->GetComponent<eng::Image>()->EffectiveColor(), card.maxColor);
      EXPECT_FALSE(card.priceCoin->ActiveSelf());
    } else {
      // Too dear: dimmed, and the price in the warning colour.
      EXPECT_NE(go->GetComponent<eng::Image>()->EffectiveColor(), go->GetComponent<eng::Image>()->GetColor());
      EXPECT_EQ(card.price->GetColor(), card.shortColor);
      EXPECT_TRUE(card.priceCoin->ActiveSelf());
    }
  }
  // The rails card's gain below the top is the next row's budget less this one's.
  eng::Prefs().SetInt(NameCode::PreRailCountGrade, 2);
  // The shop has to read the stored grade again. Grades count from 1 and rows from 0, so grade 2
  // is rows[1] and the gain shown is rows[2] less rows[1].
  Shop().InitData();
  Step();
  EXPECT_EQ(Card("Tools_Btn").effect->GetText(),
            Plus(shop.upgradeData_RailCount.rows[2].Count - shop.upgradeData_RailCount.rows[1].Count) + " rails");
}

TEST_F(Hud, BuyingAGradePopsItsCardOnce) {
  Boot();
  SetMoney(100000);
  // Without this the card could still be disabled from the sum it saw at boot, and the click would
  // buy nothing.
  Shop().InitData();
  Step();
  UpgradeCard& card = Card("Speed_Btn");
  EXPECT_FALSE(card.Popping());
  Click(*card.GetGameObject().GetComponent<eng::Button>());
  Step();
  EXPECT_TRUE(card.Popping());
  EXPECT_GT(card.GetTransform().LocalScale().x, 1.0f);
  // Sixty frames are enough for the pop to end, and the scale must come back to exactly its
  // resting size.
  Step(60);
  EXPECT_FALSE(card.Popping());
  EXPECT_FLOAT_EQ(card.GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(Card("Tools_Btn").Popping());
}

// First lets the bot run to see the counter and the progress move, then sets the rail count by
// hand to test the warning on both sides of its limit, and last lets the same run reach the
// finish.
TEST_F(Hud, RailsLeftWarningAndProgressFollowTheRun) {
  Boot();
  Step();
  EXPECT_EQ(Run().railText->GetText(), std::to_string(Rails().railCount));
  EXPECT_FLOAT_EQ(Run().Progress(), 0.0f);
  UseBot();
  ASSERT_TRUE(RunUntilState(GameStateEnum::Playing, 120));
  Step(400);
  const float mid = Run().Progress();
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 1.0f);
  EXPECT_EQ(Run().railText->GetText(), std::to_string(Rails().railCount));

  // Below 15% of the budget the gauge turns red and pulses; above, it is as authored.
  const eng::Color normal = Run().railFill->GetColor();
  struct Case {
    float share;
    bool low;
  } const kCases[] = {{0.5f, false}, {0.16f, false}, {0.14f, true}, {0.0f, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.share);
    // The cast drops the fraction. With a budget of 200, shares of 0.14 and 0.16 give 28 and 32
    // rails, on either side of the limit of 30.
    Rails().railCount = static_cast<int>(c.share * static_cast<float>(Rails().railMaxCount));
    Step();
    EXPECT_EQ(Run().Low(), c.low);
    EXPECT_EQ(Run().railFill->GetColor(), c.low ? Run().lowColor : normal);
    // Refilled after each case, so the count stays at zero for a single frame and the run can go
    // on.
    Rails().railCount = Rails().railMaxCount;
    Step();
  }
  Rails().railCount = static_cast<int>(0.1f * static_cast<float>(Rails().railMaxCount));
  // The pulse swells and shrinks, so one frame could catch it small; the largest scale over 30
  // frames is what counts.
  float biggest = 1.0f;
  for (int i = 0; i < 30; ++i) {
    Step();
    biggest = std::max(biggest, Run().gauge->LocalScale().x);
  }
  EXPECT_GT(biggest, 1.03f);
  // The bot needs rails again to reach the finish line.
  Rails().railCount = Rails().railMaxCount;
  ASSERT_TRUE(RunUntilState(GameStateEnum::Completed, 6000));
  Step();
  EXPECT_FLOAT_EQ(Run().Progress(), 1.0f);
}

// At 0.3 of 0.9 seconds an even count would show 90 of 270; the lower bound of 150 demands a
// faster start. Past the end the total holds, and a count time of zero must show the total at
// once.
TEST(WinTallyCount, CountsUpFastThenSettlesOnTheTotal) {
  struct Case {
    int earned;
    float elapsed, countTime;
    int low, high;
  } const kCases[] = {{270, 0.0f, 0.9f, 0, 0},     {270, 0.3f, 0.9f, 150, 269}, {270, 0.9f, 0.9f, 270, 270},
                      {270, 5.0f, 0.9f, 270, 270}, {270, 0.0f, 0.0f, 270, 270}, {0, 0.5f, 0.9f, 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.earned << " at " << c.elapsed << " of " << c.countTime);
    const int shown = WinTally::Shown(c.earned, c.elapsed, c.countTime);
    EXPECT_GE(shown, c.low);
    EXPECT_LE(shown, c.high);
  }
}

TEST_F(Hud, TheWinPanelCountsTheCoinsThisRunEarned) {
  Boot();
  SetMoney(500);  // what was there before the run is not counted
  UseBot();
  ASSERT_TRUE(RunUntil([this] { return Ui().completedPanel->GetGameObject().ActiveInHierarchy(); }, 6000));
  // Leaves the tally time to finish counting before its label is compared with the total.
  Step(150);
  const WinTally& tally = *Scene().Find("Canvas")->GetComponent<WinTally>();
  // Only the difference from the 500 set above is this run's, so the tally must leave out the
  // earlier coins.
  const int earned = DataManager::gameData().player.Money - 500;
  EXPECT_GT(earned, 0);
  EXPECT_EQ(tally.Earned(), earned);
  EXPECT_EQ(tally.label->GetText(), Plus(earned));
}

TEST_F(Hud, APickUpPopsItsValueAboveTheGoodAndFades) {
  Boot();
  const int start = DataManager::gameData().player.Money;
  PickupPop& pop = *Scene().Find("Canvas/PickupPop")->GetComponent<PickupPop>();
  EXPECT_FALSE(pop.Showing());
  EXPECT_LT(pop.label->EffectiveColor().w, 0.01f);
  UseBot();
  // The first good boards: the pop shows its value at once, before the coins land.
  ASSERT_TRUE(RunUntil([&] { return pop.Showing(); }, 3000));
  // Read on the very frame the pop appears, when the money must still be unchanged.
  EXPECT_EQ(DataManager::gameData().player.Money, start);
  EXPECT_TRUE(pop.label->GetText() == "+10") << pop.label->GetText();
  Step(2);
  EXPECT_GT(pop.label->EffectiveColor().w, 0.5f);
  // Measured with the pop already under way; ten frames later the label must be higher, which
  // shows that it rises.
  const float y0 = pop.label->GetRectTransform()->AnchoredPosition().y;
  Step(10);
  EXPECT_GT(pop.label->GetRectTransform()->AnchoredPosition().y, y0);
  ASSERT_TRUE(RunUntil([&] { return !pop.Showing(); }, 120));
  Step();
  EXPECT_LT(pop.label->EffectiveColor().w, 0.01f);
}
