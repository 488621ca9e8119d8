/*
 * Ties the upgrade shop and its tables to named fields, and adds the saved-data and shop
 * components to the registry. The reflected types nest: the manager holds three tables, each table
 * exposes its row list, and each row its values.
 */
#include "progress/register_progress.h"

#include "platform/core/registry.h"
#include "progress/data_manager.h"
#include "progress/upgrade_manager.h"
#include "progress/upgrade_tables.h"

// `childIndex`, `layer` and `endScale` are left out because ApplyCapacity sets them from the
// current grade's row.
void UpgradeManager::Reflect(eng::TypeBuilder<UpgradeManager>& t) {
  t.Field("upgradeData_Speed", &UpgradeManager::upgradeData_Speed);
  t.Field("upgradeData_Carriage", &UpgradeManager::upgradeData_Carriage);
  t.Field("upgradeData_RailCount", &UpgradeManager::upgradeData_RailCount);
  t.Field("speed_Btn", &UpgradeManager::speed_Btn).Field("speed_NeedMoneyText", &UpgradeManager::speed_NeedMoneyText);
  t.Field("capacity_Btn", &UpgradeManager::capacity_Btn);
  t.Field("capacity_NeedMoneyText", &UpgradeManager::capacity_NeedMoneyText);
  t.Field("railCount_Btn", &UpgradeManager::railCount_Btn);
  t.Field("railCount_NeedMoneyText", &UpgradeManager::railCount_NeedMoneyText);
  t.Field("createRail", &UpgradeManager::createRail);
}

void Data_Speed::Reflect(eng::StructBuilder<Data_Speed>& b) {
  b.Field("Speed", &Data_Speed::Speed).Field("DropSpeed", &Data_Speed::DropSpeed).Field("NeedMoney", &Data_Speed::NeedMoney);
}

void Data_Carriage::Reflect(eng::StructBuilder<Data_Carriage>& b) {
  b.Field("ChildIndex", &Data_Carriage::ChildIndex).Field("Layer", &Data_Carriage::Layer);
  b.Field("NeedMoney", &Data_Carriage::NeedMoney).Field("DiamondEndScale", &Data_Carriage::DiamondEndScale);
}

void Data_RailCount::Reflect(eng::StructBuilder<Data_RailCount>& b) {
  b.Field("Count", &Data_RailCount::Count).Field("NeedMoney", &Data_RailCount::NeedMoney);
}

// Only the rows are exposed, here as "data_Speeds"; the other two tables use "datas" and
// "data_RailCount" for the same member. `level` comes from the preference store and `index` is
// built by Init, so neither belongs in the authored table.
void UpgradeData_Speed::Reflect(eng::StructBuilder<UpgradeData_Speed>& b) {
  b.Field("data_Speeds", &UpgradeData_Speed::rows);
}

void UpgradeData_Carriage::Reflect(eng::StructBuilder<UpgradeData_Carriage>& b) {
  b.Field("datas", &UpgradeData_Carriage::rows);
}

void UpgradeData_RailCount::Reflect(eng::StructBuilder<UpgradeData_RailCount>& b) {
  b.Field("data_RailCount", &UpgradeData_RailCount::rows);
}

void RegisterProgressComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<DataManager>("DataManager");
  r.Add<UpgradeManager>("UpgradeManager");
}
