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
  activeInHierarchy_ = now;
  // Components may add components or children while their steps run: index loops.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now)
      scene_.ActivateComponent(c);
    else
      scene_.DeactivateComponent(c);
  }
  for (size_t i = 0; i < transform_.Children().size(); ++i)
    transform_.Children()[i]->GetGameObject().RefreshActivation();
}

}  // namespace eng
