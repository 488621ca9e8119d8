#pragma once
// The "+N" that jumps up from a good as the character takes it: one label
// on the canvas, moved over the good and sent rising and fading each time,
// so a pick-up is felt as a gain the moment it happens.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"

class PickupPop : public eng::Component {
public:
  eng::Ref<eng::Text> label;
  float rise = 110.0f;     // canvas units it climbs
  float duration = 0.7f;   // seconds from pop to gone
  float lift = 1.2f;       // world units above the good where it starts

  static void Reflect(eng::TypeBuilder<PickupPop>& t);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Shows "+value" over `world`; does nothing when no pop is in the scene.
  static void Show(const eng::Vec3& world, int value);
  bool Showing() const { return left_ > 0.0f; }

private:
  static inline PickupPop* instance_ = nullptr;
  eng::Vec2 from_{0.0f};
  float left_ = 0.0f;
  eng::Color color_{1.0f};
};
