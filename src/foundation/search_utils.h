#pragma once
// Finds components of a type by the name of their object below a transform:
// active objects only, the transform's own object first, then depth first.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

class SearchUtils {
public:
  // The components of type T in search order; for T = Transform, the
  // transforms of the active objects.
  template <class T>
  static std::vector<T*> Collect(eng::Transform& transform) {
    if constexpr (std::is_same_v<T, eng::Transform>) {
      std::vector<eng::Transform*> out;
      transform.GetGameObject().Walk(false, [&](eng::GameObject& go) {
        out.push_back(&go.GetTransform());
        return true;
      });
      return out;
    } else {
      return transform.GetGameObject().GetComponentsInChildren<T>();
    }
  }

  template <class T>
  static T* LFirstOrDefault(eng::Transform& transform, const std::string& name) {
    for (T* c : Collect<T>(transform))
      if (c->GetGameObject().Name() == name) return c;
    return nullptr;
  }

  // Every match, in search order, over the components present at the call.
  template <class T>
  static std::vector<T*> LWhere(eng::Transform& transform, const std::string& name) {
    std::vector<T*> out;
    for (T* c : Collect<T>(transform))
      if (c->GetGameObject().Name() == name) out.push_back(c);
    return out;
  }

  template <class T>
  static bool LAny(eng::Transform& transform, const std::string& name) {
    return LFirstOrDefault<T>(transform, name) != nullptr;
  }
};
