/*
 * Runs the shop as a loop: a click buys a grade, that grade's row is applied, and InitData then
 * reads the grades back from the preference store and applies all three lines again. Awake must
 * build the table indexes before Start calls InitData, because Current() looks rows up there. A
 * button's state depends on both the balance and the top grade, so a purchase on one line
 * refreshes the buttons of all three.
 */
#include "progress/upgrade_manager.h"

#include "feedback/audio_manager.h"
#include "foundation/event_center.h"
#include "foundation/name_code.h"
#include "platform/prefs/prefs.h"
#include "progress/data_manager.h"
#include "progress/runner_speed.h"

void UpgradeManager::Awake() {
  if (!Register()) return;
  speed_Btn->AddListener([this] { OnSpeedBtnClick(); });
  capacity_Btn->AddListener([this] { OnCapacityBtnClick(); });
  railCount_Btn->AddListener([this] { OnRailCountBtnClick(); });
  upgradeData_Speed.Init();
  upgradeData_Carriage.Init();
  upgradeData_RailCount.Init();
}

void UpgradeManager::InitData() {
  eng::PreferenceStore& prefs = eng::Prefs();
  upgradeData_Speed.level = upgradeData_Speed.ClampGrade(prefs.GetInt(NameCode::PreSpeedGrade, 1));
  upgradeData_Carriage.level = upgradeData_Carriage.ClampGrade(prefs.GetInt(NameCode::PreCapacityGrade, 1));
  upgradeData_RailCount.level = upgradeData_RailCount.ClampGrade(prefs.GetInt(NameCode::PreRailCountGrade, 1));
  // Goes before the Apply calls: it sets a button by the balance alone, and Label then disables it
  // at the top grade.
  UpdateButtonState();
  ApplySpeed();
  ApplyCapacity();
  // Sent after ApplyCapacity so that listeners reading `childIndex`, `layer` or `endScale` find
  // the current grade's values.
  EventCenter::Instance()->EventTrigger(NameCode::UpgradeCapacityEvent);
  ApplyRailCount();
}

void UpgradeManager::UpdateButtonState() {
  ButtonUpdate(upgradeData_Speed.Current().NeedMoney, *speed_Btn);
  ButtonUpdate(upgradeData_Carriage.Current().NeedMoney, *capacity_Btn);
  ButtonUpdate(upgradeData_RailCount.Current().NeedMoney, *railCount_Btn);
}

void UpgradeManager::ButtonUpdate(int money, eng::Button& button) {
  button.SetInteractable(DataManager::gameData().player.Money >= money);
}

template <class Table>
void UpgradeManager::Label(const Table& table, eng::Text& label, eng::Button& button) {
  if (table.level == table.MaxGrade()) {
    label.SetText("MAX");
    button.SetInteractable(false);
  } else {
    label.SetText(std::to_string(table.Current().NeedMoney));
  }
}

void UpgradeManager::ApplySpeed() {
  const Data_Speed& row = upgradeData_Speed.Current();
  RunnerSpeed::Get().InitData(row.Speed, row.DropSpeed);
  Label(upgradeData_Speed, *speed_NeedMoneyText, *speed_Btn);
}

void UpgradeManager::ApplyCapacity() {
  const Data_Carriage& row = upgradeData_Carriage.Current();
  childIndex = row.ChildIndex;
  layer = row.Layer;
  endScale = row.DiamondEndScale;
  Label(upgradeData_Carriage, *capacity_NeedMoneyText, *capacity_Btn);
}

void UpgradeManager::ApplyRailCount() {
  Label(upgradeData_RailCount, *railCount_NeedMoneyText, *railCount_Btn);
  // Runs on every InitData, so a click on any of the three buttons also sets the rail budget
  // again.
  createRail->UpdateRailCount(upgradeData_RailCount.Current().Count);
}

template <class Table>
bool UpgradeManager::Buy(Table& table, const char* key) {
  if (table.level >= table.MaxGrade()) return false;
  GameData& data = DataManager::gameData();
  // The coins and the grade commit together: a kill in between must not
  // leave the price paid and the grade not bought.
  eng::PreferenceStore::Batch batch(eng::Prefs());
  // The price sits in the row of the grade owned now, so it is taken before `level` moves on. With
  // rows priced 100, 200 and 300, going from grade 1 to 2 costs 100, and the 300 is never charged
  // because grade 3 is the top.
  data.player.Money -= table.Current().NeedMoney;
  DataManager::UpdateData(data);
  ++table.level;
  eng::Prefs().SetInt(key, table.level);
  batch.Commit();
  AudioManager::PlayMoment(NameCode::SoundUpgrade);
  return true;
}

void UpgradeManager::OnSpeedBtnClick() {
  if (Buy(upgradeData_Speed, NameCode::PreSpeedGrade)) ApplySpeed();
  InitData();
}

void UpgradeManager::OnCapacityBtnClick() {
  if (Buy(upgradeData_Carriage, NameCode::PreCapacityGrade)) ApplyCapacity();
  EventCenter::Instance()->EventTrigger(NameCode::UpgradeCapacityEvent);
  InitData();
}

void UpgradeManager::OnRailCountBtnClick() {
  if (Buy(upgradeData_RailCount, NameCode::PreRailCountGrade)) ApplyRailCount();
  InitData();
}
