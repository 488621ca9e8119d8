/*
 * Builds the pools at start-up and serves them by template name through a static registry. Awake
 * gives each pool a holder object under a suitable parent, registers it and fills it; Release then
 * looks the pool up and lets it choose a copy. The registry holds pointers into this component's
 * own vector, so that vector must not grow or be reordered after Awake.
 */
#include "pools/lpool_manager.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

// Object pools hang under the manager itself, UI pools under a world-space canvas and the
// remaining types under an overlay canvas. The first active match wins, and null tells Awake that
// there is none.
eng::Transform* LPoolManager::HolderParent(PoolType type) const {
  if (type == PoolType::Obj) return &GetTransform();
  const eng::RenderMode wanted = type == PoolType::UI ? eng::RenderMode::WorldSpace : eng::RenderMode::ScreenSpaceOverlay;
  // The scene may still be activating: a canvas counts as active when it and
  // its ancestors are switched on, whether or not its own creation step ran.
  for (eng::Canvas* canvas : GetScene().FindObjectsOfType<eng::Canvas>(true)) {
    bool active = canvas->Enabled();
    // The walk goes up to the root and ends at the first ancestor that is switched off.
    for (eng::Transform* t = &canvas->GetTransform(); t && active; t = t->Parent()) active = t->GetGameObject().ActiveSelf();
    if (active && canvas->GetRenderMode() == wanted) return &canvas->GetTransform();
  }
  return nullptr;
}

void LPoolManager::Awake() {
  dic.clear();
  for (Pool& pool : pools) {
    eng::GameObject* tmpl = pool.Template();
    if (!tmpl) {
      eng::log::Error("LPoolManager: a pool has no template; it and later pools are not set up");
      return;
    }
    const std::string& name = tmpl->Name();
    // The template's name is the registry key, so a second pool of that name would replace the
    // first.
    if (dic.count(name)) {
      eng::log::Error("LPoolManager: two pools are named " + name + "; it and later pools are not set up");
      return;
    }
    eng::Transform* parent = HolderParent(pool.poolType);
    if (!parent) {
      eng::log::Error("LPoolManager: no canvas for the pool " + name + "; it and later pools are not set up");
      return;
    }
    dic[name] = &pool;
    eng::GameObject& holder = GetScene().CreateGameObject("Pool" + name);
    holder.GetTransform().SetParent(parent, true);
    pool.Initialize(&holder.GetTransform());
  }
}

// Entries are removed by pointer instead of clearing the whole registry, so those of another
// manager that has already rebuilt it survive.
void LPoolManager::OnDestroy() {
  // The pools live in this component: a registry pointing at them would dangle.
  for (Pool& p : pools) std::erase_if(dic, [&](const auto& e) { return e.second == &p; });
}

// Callers that can cope with an unknown name use Find and test for null; the Release overloads
// come through here and throw.
Pool& LPoolManager::Get(const std::string& key) {
  Pool* p = Find(key);
  if (!p) throw std::out_of_range("LPoolManager: no pool named " + key);
  return *p;
}

Pool* LPoolManager::Find(const std::string& key) {
  const auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second;
}

eng::GameObject& LPoolManager::Release(const std::string& key) { return Get(key).PreparedObject(); }
eng::GameObject& LPoolManager::Release(const std::string& key, const eng::Vec3& pos) {
  return Get(key).PreparedObject(pos);
}
eng::GameObject& LPoolManager::Release(const std::string& key, const eng::Vec3& pos, const eng::Quat& rotation) {
  return Get(key).PreparedObject(pos, rotation);
}
eng::GameObject& LPoolManager::Release(const std::string& key, const eng::Vec3& pos, const eng::Quat& rotation,
                                       const eng::Vec3& localScale) {
  return Get(key).PreparedObject(pos, rotation, localScale);
}

// Only registered pools are reached, so any that Awake gave up on are left alone.
void LPoolManager::DestroyAll() {
  for (auto& [name, pool] : dic) pool->DesAll();
}
