#include "progress/register_progress.h"

#include "progress/data_manager.h"
#include "progress/upgrade_manager.h"

void RegisterProgressComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<DataManager>("DataManager");
  r.Add<UpgradeManager>("UpgradeManager");
}
