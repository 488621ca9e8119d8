/*
 * Derives a UI element's size, rect and world corners by walking up its chain of parent
 * RectTransforms, and converts between anchored position and the Transform's localPosition.
 * Geometry setters go through Reshape, which notes the anchored positions of the element and its
 * dependents, makes the change, then writes them back against the new anchor references. A loaded
 * position waits in authored_ until ApplyPending moves it into localPosition.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"

namespace eng {

namespace {

// Every RectTransform below `rt` whose chain of parents up to it consists of
// RectTransforms (only those depend on its rect), inactive ones included.
void CollectDependents(const RectTransform& rt, std::vector<RectTransform*>& out) {
  for (Transform* child : rt.GetTransform().Children())
    if (auto* c = child->GetGameObject().GetComponent<RectTransform>()) {
      out.push_back(c);
      CollectDependents(*c, out);
    }
}

}  // namespace

void RectTransform::ApplyPending() const {
  if (!authored_.pending) return;
  // Cleared so the authored value is applied once; otherwise every later read would overwrite
  // moves made through the Transform.
  authored_.pending = false;
  Transform& t = GetTransform();
  const Vec2 p = AnchorReference() + authored_.value;
  t.SetLocalPosition(Vec3(p, t.LocalPosition().z));
}

template <class F>
void RectTransform::Reshape(F&& change) {
  std::vector<RectTransform*> dependents;
  CollectDependents(*this, dependents);
  std::vector<Vec2> kept;
  kept.reserve(dependents.size());
  // Must be read before the change: anchored positions are derived from the current geometry, so
  // afterwards they would come out shifted. Reading also settles any pending authored position.
  for (RectTransform* d : dependents) kept.push_back(d->AnchoredPosition());
  const Vec2 own = AnchoredPosition();
  change();
  // Sizes depend only on anchors and sizeDeltas, never on positions, so the
  // order in which the positions are restored does not matter.
  SetAnchoredPosition(own);
  for (size_t i = 0; i < dependents.size(); ++i) dependents[i]->SetAnchoredPosition(kept[i]);
}

void RectTransform::SetAnchorMin(Vec2 a) {
  Reshape([&] { anchorMin_ = a; });
}
void RectTransform::SetAnchorMax(Vec2 a) {
  Reshape([&] { anchorMax_ = a; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Reshape([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 p) {
  Reshape([&] { pivot_ = p; });
}
void RectTransform::SetSizeDelta(Vec2 s) {
  Reshape([&] { sizeDelta_ = s; });
}

void RectTransform::SetChildInsets(Vec2 min, Vec2 max) {
  if (min == insetMin_ && max == insetMax_) return;
  Reshape([&] {
    // Negative insets become zero, so a child area never grows beyond the rect.
    insetMin_ = glm::max(min, Vec2(0.0f));
    insetMax_ = glm::max(max, Vec2(0.0f));
  });
}

UiRect RectTransform::ChildArea(Vec2 childAnchorMin, Vec2 childAnchorMax) const {
  UiRect r = Rect();
  for (int axis = 0; axis < 2; ++axis) {
    // Judged per axis: a bar stretched across x but pinned in y ignores the x insets and keeps the
    // y ones.
    if (childAnchorMin[axis] <= 0.0f && childAnchorMax[axis] >= 1.0f) continue;  // spans it whole
    r.min[axis] += insetMin_[axis];
    // With min -50, size 100 and insets 10 and 20, the area starts at -40 and is 70 long. Insets
    // larger than the rect leave size 0, not a negative one.
    r.size[axis] = std::max(0.0f, r.size[axis] - insetMin_[axis] - insetMax_[axis]);
  }
  return r;
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return Vec2(0.0f);
  const UiRect pr = parent->ChildArea(anchorMin_, anchorMax_);
  // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.25 give 0.3 of
  // the parent area.
  const Vec2 fraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min + pr.size * fraction;
}

Vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vec2 parentSize = parent ? parent->ChildArea(anchorMin_, anchorMax_).size : Vec2(0.0f);
  // Anchors 0 and 1 in a 400-wide area with sizeDelta -20 give 380; equal anchors cancel the
  // parent's part and leave sizeDelta alone.
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::Rect() const {
  const Vec2 size = Size();
  return UiRect{-pivot_ * size, size};
}

Vec2 RectTransform::AnchoredPosition() const {
  ApplyPending();
  return Vec2(GetTransform().LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // An explicit position replaces an authored one still waiting, which would otherwise overwrite
  // it at the next read.
  authored_.pending = false;
  Transform& t = GetTransform();
  const Vec2 local = AnchorReference() + p;
  t.SetLocalPosition(Vec3(local, t.LocalPosition().z));
}

Vec3 RectTransform::AnchoredPosition3D() const { return Vec3(AnchoredPosition(), GetTransform().LocalPosition().z); }

void RectTransform::SetAnchoredPosition3D(const Vec3& p) {
  authored_.pending = false;
  GetTransform().SetLocalPosition(Vec3(AnchorReference() + Vec2(p), p.z));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // The world placement depends on every ancestor's position too.
  for (const RectTransform* r = this; r; r = r->ParentRect()) r->ApplyPending();
  const UiRect r = Rect();
  const Mat4& m = GetTransform().LocalToWorldMatrix();
  const Vec2 lo = r.min;
  const Vec2 hi = r.Max();
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  std::array<Vec3, 4> out;
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
  return out;
}

}  // namespace eng
