#pragma once
// The placement of a UI element inside its parent's rectangle, on top of the
// object's Transform.
//
// Data layout: anchors, pivot and sizeDelta are stored here; the position is
// NOT. The Transform's localPosition stays the one source of truth, so a tween
// that moves the object in world space moves the element too. The anchored
// position is derived from it:
//
//   anchorReference  = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot)
//   localPosition.xy = anchorReference + anchoredPosition
//   size             = parentRect.size * (anchorMax - anchorMin) + sizeDelta
//   Rect()           = { -pivot * size, size }   (local units, around the pivot)
//
// With point anchors (anchorMin == anchorMax) the reference point is the anchor
// inside the parent rect; with stretching anchors the size follows the parent.
// "parentRect" is the parent's ChildArea for this element's anchors: its rect
// less its child insets on the axes the element does not span whole (the
// same as its rect while it has none).
// An object whose parent has no RectTransform has an empty parent rect at the
// parent's origin, so its anchored position is its localPosition.
//
// Layout rule: whenever a rect's geometry changes (sizeDelta, anchors, pivot,
// and the canvas resizing its root), every RectTransform below it is re-laid at
// once so that each keeps its anchored position. Nothing is re-laid per frame,
// and a move never changes a size.

#include <array>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/ui_rect.h"

namespace eng {

// The authored anchored position ("anchoredPosition" in scene data). Loading
// only records it; it is applied to localPosition the first time the element
// is used (creation or any RectTransform call), when its parent's rect exists.
struct AnchoredPositionField {
  Vec2 value{0.0f};
  bool pending = false;
};

template <>
struct FieldCodec<AnchoredPositionField> {
  static void Read(const nlohmann::json& j, AnchoredPositionField& f, LoadContext& ctx);
  static nlohmann::json Write(const AnchoredPositionField& f);
  static void Remap(AnchoredPositionField&, const RemapTable&) {}
};
extern template struct FieldOpsOf<AnchoredPositionField>;  // compiled once, beside the codec

class RectTransform : public Component {
public:
  static void Reflect(TypeBuilder<RectTransform>& t);

  // Anchors and pivot are fractions of the parent rect (0,0 bottom-left, 1,1
  // top-right). Changing any of them keeps this element's anchored position.
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 a);
  void SetAnchorMax(Vec2 a);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetSizeDelta(Vec2 s);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The anchored position with localPosition.z.
  Vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vec3& p);

  // Margins inside this rect (local units, from its lower and upper edges)
  // that children keep out of on every axis they do not stretch across whole
  // (anchorMin 0 and anchorMax 1 there): a screen canvas's root takes the
  // screen's safe-area insets here, so edge-pinned bars move inwards while
  // full-screen panels still cover everything. Zero by default; changing
  // them keeps every child's anchored position.
  Vec2 ChildInsetMin() const { return insetMin_; }
  Vec2 ChildInsetMax() const { return insetMax_; }
  void SetChildInsets(Vec2 min, Vec2 max);
  // The part of this rect in which a child with these anchors is laid out.
  UiRect ChildArea(Vec2 childAnchorMin, Vec2 childAnchorMax) const;

  // The point in the parent's local space that the anchored position is measured from.
  Vec2 AnchorReference() const;
  Vec2 Size() const;
  UiRect Rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The RectTransform of the parent object, or null.
  RectTransform* ParentRect() const;

  void Awake() override { ApplyPending(); }

private:
  // Applies a change to this rect's geometry, keeping the anchored position of
  // this element and of every RectTransform below it.
  template <class F>
  void Reshape(F&& change);
  void ApplyPending() const;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 insetMin_{0.0f};  // runtime only: not scene data
  Vec2 insetMax_{0.0f};
  mutable AnchoredPositionField authored_;
};

}  // namespace eng
