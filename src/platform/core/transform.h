#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// the parent, with the world matrix cached and invalidated down the subtree.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class GameObject;

// Told when the world placement of a transform it watches may have changed
// (its own, a parent's, or a scale): once per change after the placement was
// last read, which is what lets the physics world resync, and the scene
// drawer re-send, only what moved.
class TransformWatcher {
public:
  virtual void TransformChanged() = 0;

protected:
  ~TransformWatcher() = default;
};

class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return owner_; }
  std::weak_ptr<const int> LifeToken() const;

  // Hierarchy
  Transform* Parent() const { return parent_; }
  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // throws std::out_of_range
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name; "a/b" walks down a path. Inactive children included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& other) const;  // true for itself too
  Transform* Root();

  // Local placement
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  // World placement
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return math::Forward(Rotation()); }
  Vec3 Up() const { return math::Up(Rotation()); }
  Vec3 Right() const { return math::Right(Rotation()); }

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

  // Rotates about an axis given in local space (self) or world space.
  void RotateLocal(const Vec3& axis, float degrees);
  void RotateWorld(const Vec3& axis, float degrees);
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

  // A watcher must be removed before it goes away.
  void AddWatcher(TransformWatcher& w) { watchers_.push_back(&w); }
  void RemoveWatcher(TransformWatcher& w);

private:
  friend class Scene;

  void Invalidate();
  void DetachFromParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::vector<TransformWatcher*> watchers_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = math::kIdentity;
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_ = math::kIdentity;
  mutable Vec3 worldScale_{1.0f};  // lossy scale, cached with the matrix
  mutable bool dirty_ = true;
};

}  // namespace eng
