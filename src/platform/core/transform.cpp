/*
 * Keeps each object's place in the hierarchy and converts between local and world space. The local
 * position, rotation and scale are the stored values; world values are a cache, rebuilt by
 * LocalToWorldMatrix on the first read after a change. Setters write local values and call
 * Invalidate, which marks the whole subtree stale. A transform sits in its parent's child list, or
 * in the scene's root list when it has no parent, and parent_ has to agree with that list.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace eng {

std::weak_ptr<const int> Transform::LifeToken() const { return owner_.LifeToken(); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range("child index " + std::to_string(index) + " out of range for \"" + owner_.Name() + "\"");
  return children_[static_cast<size_t>(index)];
}

// Descends one name at a time and takes the first child that matches, without going back: if two
// children are called "A" and only the second has a "B", "A/B" gives null. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_.GetScene().roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_.GetScene().roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after removal, so moving A to 1 in [A, B, C] gives [B, A, C].
  // Values past the end put it last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Leaves the transform in no list at all and its cache untouched; SetParent does the rest, while
// DestroyNow goes on to free the object.
void Transform::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : owner_.GetScene().roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this))
    throw std::invalid_argument("cannot parent \"" + owner_.Name() + "\" under its own descendant");
  // World values are read before detaching, while the old parent chain still defines them.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : owner_.GetScene().roots_).push_back(this);
  if (worldPositionStays) {
    if (parent) {
      // Re-expresses the world position in the parent's space: under an unrotated, unscaled parent
      // at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
      localPosition_ = Vec3(glm::inverse(parent->LocalToWorldMatrix()) * Vec4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
      const Vec3 ps = parent->LossyScale();
      // Divides per axis, so world 6 under parent scale 2 becomes 3. An axis where the parent's
      // scale is zero gets 0 instead of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  Invalidate();
  // The new parent may be active where the old one was not, or the reverse.
  owner_.RefreshActivation();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}

void Transform::Invalidate() {
  // A dirty node's descendants are all dirty, so the walk can stop there.
  if (dirty_) return;
  dirty_ = true;
  // Watchers hear only the change from clean to stale. Further changes stay silent until someone
  // reads a world value and so clears the flag.
  for (TransformWatcher* w : watchers_) w->TransformChanged();
  for (Transform* c : children_) c->Invalidate();
}

void Transform::RemoveWatcher(TransformWatcher& w) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &w), watchers_.end());
}

const Mat4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    if (parent_) {
      // This call must come before the next two lines: it also refreshes the parent's
      // worldRotation_ and worldScale_, which they read directly.
      world_ = parent_->LocalToWorldMatrix() * local;
      worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
      worldScale_ = parent_->worldScale_ * localScale_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    }
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// The fourth column of the matrix holds the translation.
Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

Quat Transform::Rotation() const {
  // Called only to bring the cached rotation up to date.
  LocalToWorldMatrix();
  return worldRotation_;
}

// Product of the scales along the chain, axis by axis, ignoring rotation between levels: 2 over 3
// gives 6.
Vec3 Transform::LossyScale() const {
  LocalToWorldMatrix();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_)
    SetLocalPosition(Vec3(glm::inverse(parent_->LocalToWorldMatrix()) * Vec4(p, 1.0f)));
  else
    SetLocalPosition(p);
}

void Transform::SetRotation(const Quat& q) {
  // Cancels the parent's rotation, so that parent times local gives q again.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f)); }

void Transform::RotateLocal(const Vec3& axis, float degrees) {
  // Multiplying on the right turns about the transform's own axes; RotateWorld multiplies on the
  // left to turn about the world's.
  SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
}

void Transform::RotateWorld(const Vec3& axis, float degrees) {
  SetRotation(math::AngleAxis(degrees, axis) * Rotation());
}

}  // namespace eng
