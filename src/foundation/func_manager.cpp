/*
 * Builds the manager lookup table in two passes, first collecting the components, then keying
 * them. Both containers are cleared before filling, so a repeated Awake leaves no old entries.
 */
#include "foundation/func_manager.h"

#include "foundation/name_code.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

void FuncManager::Awake() {
  instance = this;
  GetManagers();
  SaveToDict();
}

void FuncManager::GetManagers() {
  managers.clear();
  for (BaseFuncManager* m : GetGameObject().GetComponentsInChildren<BaseFuncManager>(true)) managers.emplace_back(m);
}

void FuncManager::SaveToDict() {
  managerDict.clear();
  for (const auto& m : managers) {
    // GetManager looks up by registered type name, so this key has to match it.
    const std::string& key = m->TypeName();
    if (managerDict.count(key)) {
      // Two managers of one class: the later ones stay unregistered.
      eng::log::Error("FuncManager: a manager of class " + key + " is registered already");
      return;
    }
    managerDict[key] = m;
  }
}

// Changes only the stored number; no level is reloaded here.
void FuncManager::ResetLevel() { eng::Prefs().SetInt(NameCode::PreleveNo, 1); }
