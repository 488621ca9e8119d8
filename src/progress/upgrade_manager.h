#pragma once
// The upgrade shop: owns the three tables, keeps the owned grades in the
// preference store, applies them to the character, the rail layer and the
// carriages, and drives the three buttons and their price labels.

#include "foundation/singleton_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/rail_budget.h"
#include "progress/upgrade_tables.h"

class UpgradeManager : public SingletonManager<UpgradeManager> {
public:
  UpgradeData_Speed upgradeData_Speed;
  UpgradeData_Carriage upgradeData_Carriage;
  UpgradeData_RailCount upgradeData_RailCount;
  eng::Ref<eng::Button> speed_Btn;
  eng::Ref<eng::Text> speed_NeedMoneyText;
  eng::Ref<eng::Button> capacity_Btn;
  eng::Ref<eng::Text> capacity_NeedMoneyText;
  eng::Ref<eng::Button> railCount_Btn;
  eng::Ref<eng::Text> railCount_NeedMoneyText;
  int childIndex = 0;            // slot layout of the current capacity grade
  int layer = 0;                 // slot layers of the current capacity grade
  eng::Vec3 endScale{1.0f};      // landing scale of goods at the current grade
  eng::Ref<RailBudget> createRail;  // the rail layer (CreateRail)

  static void Reflect(eng::TypeBuilder<UpgradeManager>& t);

  void Awake() override;
  void Start() override { InitData(); }

  // Reads the grades and applies all three lines.
  void InitData();
  void UpdateButtonState();
  void ButtonUpdate(int money, eng::Button& button);
  void OnSpeedBtnClick();
  void OnCapacityBtnClick();
  void OnRailCountBtnClick();

private:
  void ApplySpeed();
  void ApplyCapacity();
  void ApplyRailCount();
  // "MAX" and a disabled button at the top grade, otherwise the price.
  template <class Table>
  void Label(const Table& table, eng::Text& label, eng::Button& button);
  template <class Table>
  bool Buy(Table& table, const char* key);
};
