// The upgrade shop on the upgrade panel, clicked through the event system.

#include <algorithm>
#include <climits>

#include "foundation/func_manager.h"
#include "foundation/name_code.h"
#include "failing_vfs.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

namespace {

enum class LineId { Speed, Capacity, RailCount };

// One upgrade line as the shop shows it.
struct Line {
  LineId id;
  const char* name;
  const char* key;  // where its grade is stored
};
const Line kLines[] = {{LineId::Speed, "speed", NameCode::PreSpeedGrade},
                       {LineId::Capacity, "capacity", NameCode::PreCapacityGrade},
                       {LineId::RailCount, "rail count", NameCode::PreRailCountGrade}};

}  // namespace

class UpgradeShop : public GameFixture {
protected:
  eng::Button& ButtonOf(LineId id) {
    switch (id) {
      case LineId::Speed: return *UpgradeManager::Instance()->speed_Btn;
      case LineId::Capacity: return *UpgradeManager::Instance()->capacity_Btn;
      default: return *UpgradeManager::Instance()->railCount_Btn;
    }
  }
  std::string LabelOf(LineId id) {
    UpgradeManager& s = *UpgradeManager::Instance();
    switch (id) {
      case LineId::Speed: return s.speed_NeedMoneyText->GetText();
      case LineId::Capacity: return s.capacity_NeedMoneyText->GetText();
      default: return s.railCount_NeedMoneyText->GetText();
    }
  }
  int GradeOf(LineId id) {
    UpgradeManager& s = *UpgradeManager::Instance();
    switch (id) {
      case LineId::Speed: return s.upgradeData_Speed.level;
      case LineId::Capacity: return s.upgradeData_Carriage.level;
      default: return s.upgradeData_RailCount.level;
    }
  }
  int MaxGradeOf(LineId id) {
    UpgradeManager& s = *UpgradeManager::Instance();
    switch (id) {
      case LineId::Speed: return s.upgradeData_Speed.MaxGrade();
      case LineId::Capacity: return s.upgradeData_Carriage.MaxGrade();
      default: return s.upgradeData_RailCount.MaxGrade();
    }
  }
  // The price of the grade after `grade`, as authored.
  int PriceAt(LineId id, int grade) {
    UpgradeManager& s = *UpgradeManager::Instance();
    const size_t row = static_cast<size_t>(grade - 1);
    switch (id) {
      case LineId::Speed: return s.upgradeData_Speed.rows.at(row).NeedMoney;
      case LineId::Capacity: return s.upgradeData_Carriage.rows.at(row).NeedMoney;
      default: return s.upgradeData_RailCount.rows.at(row).NeedMoney;
    }
  }
  // What the grade does in the game agrees with the table's row.
  void ExpectApplied(LineId id, int grade) {
    UpgradeManager& s = *UpgradeManager::Instance();
    const size_t row = static_cast<size_t>(grade - 1);
    switch (id) {
      case LineId::Speed:
        EXPECT_FLOAT_EQ(Player().speed, s.upgradeData_Speed.rows.at(row).Speed);
        EXPECT_FLOAT_EQ(Player().rSpeed, -60.0f * s.upgradeData_Speed.rows.at(row).Speed);
        break;
      case LineId::Capacity:
        EXPECT_EQ(s.childIndex, s.upgradeData_Carriage.rows.at(row).ChildIndex);
        EXPECT_EQ(s.layer, s.upgradeData_Carriage.rows.at(row).Layer);
        EXPECT_EQ(s.endScale, s.upgradeData_Carriage.rows.at(row).DiamondEndScale);
        break;
      case LineId::RailCount:
        EXPECT_EQ(Rails().railCount, s.upgradeData_RailCount.rows.at(row).Count);
        EXPECT_EQ(Rails().railMaxCount, s.upgradeData_RailCount.rows.at(row).Count);
        break;
    }
  }
  // Label and button agree with the grade and the balance.
  void ExpectShown(LineId id, int grade) {
    const int money = DataManager::gameData().player.Money;
    if (grade == MaxGradeOf(id)) {
      EXPECT_EQ(LabelOf(id), "MAX");
      EXPECT_FALSE(ButtonOf(id).Interactable());
    } else {
      EXPECT_EQ(LabelOf(id), std::to_string(PriceAt(id, grade)));
      EXPECT_EQ(ButtonOf(id).Interactable(), money >= PriceAt(id, grade)) << "balance " << money;
    }
  }
  static void SetMoney(int money) { DataManager::gameData().player.Money = money; }
};

TEST_F(UpgradeShop, CleanStoreStartsAtGradeOneAndButtonsFollowTheBalance) {
  Boot();
  std::vector<int> balances = {0};
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.name);
    EXPECT_EQ(GradeOf(line.id), 1);
    EXPECT_FALSE(eng::Prefs().HasKey(line.key));
    ExpectShown(line.id, 1);
    ExpectApplied(line.id, 1);
    balances.push_back(PriceAt(line.id, 1) - 1);
    balances.push_back(PriceAt(line.id, 1));
  }
  for (const int money : balances) {
    SetMoney(money);
    Shop().InitData();
    for (const Line& line : kLines) {
      SCOPED_TRACE(testing::Message() << line.name << ", balance " << money);
      EXPECT_EQ(ButtonOf(line.id).Interactable(), money >= PriceAt(line.id, 1));
    }
  }
}

TEST_F(UpgradeShop, BuyingWithTheExactPriceLeavesNothing) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.name);
    Boot();
    SetMoney(PriceAt(line.id, 1));
    Shop().InitData();
    const int capacityEvents = CountEvents(NameCode::UpgradeCapacityEvent);
    Click(ButtonOf(line.id));
    EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
    EXPECT_EQ(DataManager::gameData().player.Money, 0);
    EXPECT_NE(eng::Prefs().GetString(NameCode::PreData).find("\"Money\":0"), std::string::npos)
        << eng::Prefs().GetString(NameCode::PreData);
    EXPECT_EQ(eng::Prefs().GetInt(line.key), 2);
    EXPECT_EQ(GradeOf(line.id), 2);
    ExpectShown(line.id, 2);
    ExpectApplied(line.id, 2);
    if (line.id == LineId::Capacity) {
      EXPECT_GT(CountEvents(NameCode::UpgradeCapacityEvent), capacityEvents);
    }
    // The other lines are untouched.
    for (const Line& other : kLines)
      if (other.id != line.id) {
        EXPECT_EQ(GradeOf(other.id), 1) << other.name;
        EXPECT_FALSE(eng::Prefs().HasKey(other.key)) << other.name;
      }
    TearDown();
  }
}

// The coins and the grade of a purchase reach the file in one commit, so
// no kill can leave the price paid and the grade not bought.
TEST_F(UpgradeShop, APurchaseIsOneCommit) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.name);
    const TempDir dir("tl_shop");
    FailingVfs vfs;
    Boot();
    SetMoney(PriceAt(line.id, 1));
    Shop().InitData();
    std::unique_ptr<eng::PreferenceStore> memory = eng::SetPrefs(eng::PreferenceStore::Open(dir.File("prefs.sqlite3")));
    const int before = vfs.commits;
    Click(ButtonOf(line.id));
    EXPECT_EQ(vfs.commits - before, 1);
    EXPECT_EQ(eng::Prefs().GetInt(line.key), 2);
    EXPECT_NE(eng::Prefs().GetString(NameCode::PreData).find("\"Money\":0"), std::string::npos);
    eng::SetPrefs(std::move(memory));
    TearDown();
  }
}

TEST_F(UpgradeShop, TheTopGradeShowsMaxAndStaysDisabled) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.name);
    int top = 0;
    Boot(1, [&] {
      // Stored before the shop's first frame: one grade below the top.
      top = MaxGradeOf(line.id);
      eng::Prefs().SetInt(line.key, top - 1);
    });
    ASSERT_GE(top, 2);
    SetMoney(PriceAt(line.id, top - 1));
    Shop().InitData();
    ASSERT_TRUE(ButtonOf(line.id).Interactable());
    Click(ButtonOf(line.id));
    EXPECT_EQ(GradeOf(line.id), top);
    EXPECT_EQ(eng::Prefs().GetInt(line.key), top);
    ExpectShown(line.id, top);
    ExpectApplied(line.id, top);
    // Rich now, and still nothing to buy; a click changes nothing.
    SetMoney(100000);
    Shop().InitData();
    EXPECT_EQ(LabelOf(line.id), "MAX");
    EXPECT_FALSE(ButtonOf(line.id).Interactable());
    Click(ButtonOf(line.id));
    EXPECT_EQ(DataManager::gameData().player.Money, 100000);
    EXPECT_EQ(GradeOf(line.id), top);
    Levels().RestartLevel();
    EXPECT_EQ(LabelOf(line.id), "MAX");
    EXPECT_FALSE(ButtonOf(line.id).Interactable());
    ExpectApplied(line.id, top);
    TearDown();
  }
}

TEST_F(UpgradeShop, StoredGradesShowFromTheFirstFrame) {
  const int grades[] = {3, 2, 2};
  Boot(1, [&] {
    // The lowest of the three prices: that card is on, a dearer one off.
    int balance = INT_MAX;
    for (size_t i = 0; i < 3; ++i) {
      eng::Prefs().SetInt(kLines[i].key, grades[i]);
      balance = std::min(balance, PriceAt(kLines[i].id, grades[i]));
    }
    SetMoney(balance);
  });
  bool someOn = false, someOff = false;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kLines[i].name);
    EXPECT_EQ(GradeOf(kLines[i].id), grades[i]);
    ExpectShown(kLines[i].id, grades[i]);
    ExpectApplied(kLines[i].id, grades[i]);
    (ButtonOf(kLines[i].id).Interactable() ? someOn : someOff) = true;
  }
  // The balance sits between the prices, so both button states are seen.
  EXPECT_TRUE(someOn);
  EXPECT_TRUE(someOff);
}

TEST_F(UpgradeShop, StoredGradesOutsideTheTableTakeTheNearestGrade) {
  const struct {
    int stored;
    bool top;  // nearest is the top grade, else grade 1
  } cases[] = {{0, false}, {-3, false}, {13, true}, {99, true}};  // 13: one above the longest table
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored grade " << c.stored);
    Boot(1, [&] {
      for (const Line& line : kLines) eng::Prefs().SetInt(line.key, c.stored);
    });
    for (const Line& line : kLines) {
      SCOPED_TRACE(line.name);
      const int grade = c.top ? MaxGradeOf(line.id) : 1;
      EXPECT_EQ(GradeOf(line.id), grade);
      ExpectShown(line.id, grade);
      ExpectApplied(line.id, grade);
    }
    TearDown();
  }
}

// A second shop is turned away before it wires the buttons: a click then
// reaches the registered shop alone, never the destroyed newcomer.
TEST_F(UpgradeShop, ARejectedSecondShopLeavesTheButtonsAlone) {
  Boot();
  const UpgradeManager& first = Shop();
  eng::Scene& scene = Scene();
  scene.BeginBuild();
  eng::GameObject& other = scene.CreateGameObject("SecondShop");
  UpgradeManager* second = other.AddComponent<UpgradeManager>();
  second->speed_Btn = first.speed_Btn;
  second->capacity_Btn = first.capacity_Btn;
  second->railCount_Btn = first.railCount_Btn;
  scene.EndBuild({&other});
  Step();
  EXPECT_EQ(UpgradeManager::Instance(), &first);
  EXPECT_EQ(other.GetComponent<UpgradeManager>(), nullptr);
  const int price = PriceAt(LineId::Speed, 1);
  SetMoney(price * 3);
  Shop().InitData();
  Click(ButtonOf(LineId::Speed));
  EXPECT_EQ(GradeOf(LineId::Speed), 2);
  EXPECT_EQ(DataManager::gameData().player.Money, price * 2);
  EXPECT_EQ(Scene().StepErrorCount(), 0);
}

// Two games one after the other in one process: the second finds its own
// function managers (the first registry is gone) and its settings work.
TEST_F(UpgradeShop, ASecondGameInOneProcessUsesItsOwnManagers) {
  Boot();
  TearDown();
  Boot();
  Step(3);
  EXPECT_EQ(Scene().StepErrorCount(), 0);
  EXPECT_NO_THROW(FuncManager::GetManager<DataManager>());
}
