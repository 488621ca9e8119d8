/*
 * Animates one reusable label. The static Show finds the live component through instance_, places
 * the label's start point and sets left_, the time remaining; Update counts left_ down and derives
 * height, size and opacity from it.
 */
#include "ui/pickup_pop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/transform_tools.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

void PickupPop::Awake() {
  instance_ = this;
  if (label) {
    // The authored colour is saved before the label is made transparent, since Update scales its
    // alpha for the fade.
    color_ = label->GetColor();
    label->SetColor(eng::Color(eng::Vec3(color_), 0.0f));
  }
}

void PickupPop::OnDestroy() {
  // A newer pop may have taken over instance_; only the current owner clears it.
  if (instance_ == this) instance_ = nullptr;
}

void PickupPop::Show(const eng::Vec3& world, int value) {
  PickupPop* pop = instance_;
  if (!pop || !pop->label) return;
  pop->from_ = TransformTools::WorldPosToUgui(world + eng::Vec3(0.0f, pop->lift, 0.0f));
  // A pick-up during a running pop restarts it with the new place and value.
  pop->left_ = pop->duration;
  std::string text = std::to_string(value);
  text.insert(text.begin(), '+');
  pop->label->SetText(text);
}

void PickupPop::Update() {
  if (!label) return;
  auto* rect = label->GetRectTransform();
  if (left_ <= 0.0f || !rect) {
    label->SetColor(eng::Color(eng::Vec3(color_), 0.0f));
    return;
  }
  left_ = std::max(0.0f, left_ - GetScene().GetTime().DeltaTime());
  // left_ was copied from duration, so getting past the check above means duration was positive
  // then.
  const float t = 1.0f - left_ / duration;  // 0..1
  // Eases out: halfway through the time, the label has covered 0.75 of the rise.
  const float up = 1.0f - (1.0f - t) * (1.0f - t);
  rect->SetAnchoredPosition(from_ + eng::Vec2(0.0f, rise * up));
  // A quick swell, then it shrinks a little and fades over the last half.
  const float s = t < 0.2f ? 0.6f + 3.0f * t : 1.2f - 0.25f * (t - 0.2f);
  // s goes from 0.6 at the start to 1.2 at t = 0.2, then down to 1.0 at the end.
  label->GetTransform().SetLocalScale(eng::Vec3(s, s, 1.0f));
  label->SetColor(eng::Color(eng::Vec3(color_), color_.w * std::clamp(2.0f * (1.0f - t), 0.0f, 1.0f)));
}
