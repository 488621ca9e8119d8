#pragma once
// The registry of function managers: at creation it collects every
// BaseFuncManager on its object and below (inactive ones included) and keys
// them by class name, so any code can fetch one with GetManager<T>().

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base_behaviour.h"
#include "foundation/base_func_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/object.h"

class FuncManager : public BaseBehaviour {
public:
  void Awake() override;

  // The registered manager of class T. Throws eng::NullReference before the
  // registry exists and std::out_of_range for a class that is not registered.
  template <class T>
  static T* GetManager() {
    if (!instance) throw eng::NullReference("FuncManager: no registry has been created");
    const eng::TypeInfo* info = eng::ComponentRegistry::Instance().Find(std::type_index(typeid(T)));
    const std::string key = info ? info->name : typeid(T).name();
    const auto it = instance->managerDict.find(key);
    if (it == instance->managerDict.end()) throw std::out_of_range("FuncManager: no manager registered as " + key);
    return static_cast<T*>(it->second.Get());
  }

  // The registered manager of class T, or null (no registry, or none of T).
  template <class T>
  static T* FindManager() {
    if (!instance) return nullptr;
    const eng::TypeInfo* info = eng::ComponentRegistry::Instance().Find(std::type_index(typeid(T)));
    const auto it = instance->managerDict.find(info ? info->name : typeid(T).name());
    return it == instance->managerDict.end() ? nullptr : static_cast<T*>(it->second.Get());
  }

  // Stores 1 under "leveNo"; available for binding to a control.
  void ResetLevel();

private:
  void GetManagers();
  void SaveToDict();

  std::vector<eng::Ref<BaseFuncManager>> managers;
  std::map<std::string, eng::Ref<BaseFuncManager>> managerDict;
  // A handle, not a pointer: the registry has no release step, and a
  // destroyed registry (an earlier scene's) must read as absent, not as freed
  // memory.
  static inline eng::Ref<FuncManager> instance;
};
