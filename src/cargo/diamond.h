#pragma once
// A good placed along a level: it waits, spinning, until the character
// touches it, then jumps in an arc into the train's next free slot and pays
// on landing; at the end of the level it flies to a sell point and pays again.

#include <array>

#include "cargo/base_rotation.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

class Diamond : public eng::Component {
public:
  enum class DiamondState : int { OutCarriage = 0, InCarriage = 1 };

  DiamondState diamondState = DiamondState::OutCarriage;
  float time = 0.6f;                  // the jump into the carriage, seconds
  float offestY = 2.5f;               // extra height of the jump's control point
  eng::Vec3 endScale{0.5f};           // scale once landed; the capacity grade's value
  eng::Ref<BaseRotation> rotation;    // the spin
  int value = 10;                     // coins
  eng::Vec3 startScale{0.3f};         // scale while flying to the sell point
  // Goods sold land within this radius of the sell point, one on another,
  // so the sale ends in a heap; 0 lands every good on the point itself.
  float heapSpread = 0.0f;
  // How far the carriage squashes as the good lands in it; 0 for none.
  float landBounce = 0.0f;

  static void Reflect(eng::TypeBuilder<Diamond>& t);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void MoveToCarriage();
  void MoveToSell();
  void UpgradeScale();
};
