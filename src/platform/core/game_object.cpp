#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = (layer < 0 || layer > 31) ? 0 : layer; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, std::uint32_t callbacks) {
  Component* raw = c.get();
  Attach(std::move(c), callbacks);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint32_t callbacks) {
  c->owner_ = this;
  c->callbacks_ = callbacks;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) scene_.ActivateComponent(ref);
}

void GameObject::RefreshActivation() {
  if (scene_.activationSuspended_ > 0) return;
  const Transform* parent = transform_.Parent();
  const bool parentActive = parent ? parent->GetGameObject().activeInHierarchy_ : !scene_.IsTemplateRoot(*this);
  const bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  // An object without children (a pooled rail, say) needs no lists, so
  // switching it allocates nothing.
  if (transform_.Children().empty()) {
    activeInHierarchy_ = now;
    RunActivationSteps(now);
    return;
  }
  // First the flags of the whole subtree, so that every creation or disable
  // step sees the hierarchy as it now is (children included); then the steps,
  // parents before children.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    const Transform* p = go->transform_.Parent();
    const bool pActive = p ? p->GetGameObject().activeInHierarchy_ : !scene_.IsTemplateRoot(*go);
    const bool goNow = go->activeSelf_ && pActive;
    if (goNow == go->activeInHierarchy_) continue;
    go->activeInHierarchy_ = goNow;
    changed.push_back(go);
    const auto& kids = go->transform_.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  std::vector<Ref<GameObject>> order(changed.begin(), changed.end());
  for (Ref<GameObject>& ref : order) {
    // An earlier step may have switched this object again, or destroyed it.
    if (ref && ref->activeInHierarchy_ == now) ref->RunActivationSteps(now);
  }
}

void GameObject::RunActivationSteps(bool now) {
  // Components may add components while their steps run: an index loop.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
    Component& c = *components_[i];
    if (now)
      scene_.ActivateComponent(c);
    else
      scene_.DeactivateComponent(c);
  }
}
}  // namespace eng
