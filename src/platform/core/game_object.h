#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// Objects are owned by their Scene; hold them through Ref<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool DestroyPending() const { return destroyPending_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return scene_; }

  // Adds a component; Awake and OnEnable run at once when the object is
  // active in the hierarchy, otherwise at its first activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), CallbacksOf<T>());
    return raw;
  }
  // Adds an already constructed component (used by the registry's factories).
  Component* AddComponent(std::unique_ptr<Component> c, std::uint32_t callbacks);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // Depth first, this object first, then children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Walk(includeInactive, [&](GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    Walk(includeInactive, [&](GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Visits this object and its descendants depth first; skips inactive
  // subtrees unless asked. The visitor returns false to stop.
  template <class F>
  bool Walk(bool includeInactive, F&& visit) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_.Children())
      if (!child->GetGameObject().Walk(includeInactive, visit)) return false;
    return true;
  }

private:
  friend class Scene;
  friend class Transform;

  void Attach(std::unique_ptr<Component> c, std::uint32_t callbacks);
  // Recomputes activeInHierarchy below this object and runs the steps it implies.
  void RefreshActivation();
  void RunActivationSteps(bool now);  // every component's enable or disable step

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
