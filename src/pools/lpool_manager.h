#pragma once
// The named pools of the game. Set up once when the manager is created;
// callers reach pools through the static operations by template name and
// give objects back by deactivating them.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base_func_manager.h"
#include "platform/core/reflect_fwd.h"
#include "pools/pool.h"

class LPoolManager : public BaseFuncManager {
public:
  static void Reflect(eng::TypeBuilder<LPoolManager>& t);

  void Awake() override;
  void OnDestroy() override;

  // An active object from the pool named `key`. Throws std::out_of_range for
  // a name no pool has.
  static eng::GameObject& Release(const std::string& key);
  static eng::GameObject& Release(const std::string& key, const eng::Vec3& pos);
  static eng::GameObject& Release(const std::string& key, const eng::Vec3& pos, const eng::Quat& rotation);
  static eng::GameObject& Release(const std::string& key, const eng::Vec3& pos, const eng::Quat& rotation,
                                  const eng::Vec3& localScale);
  // Deactivates every object of every pool.
  static void DestroyAll();
  static Pool* Find(const std::string& key);

private:
  static Pool& Get(const std::string& key);
  eng::Transform* HolderParent(PoolType type) const;

  std::vector<Pool> pools;
  // The registry by template name; rebuilt whenever a manager is created.
  static inline std::unordered_map<std::string, Pool*> dic;
};
