#pragma once
// One carriage of the train and its cargo slots: fixed places in the
// carriage's own space, stacked in layers. The capacity grade picks one of
// the slot layouts authored under `posParent` and the number of layers.

#include <deque>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

class Diamond;

class Carriage : public eng::Component {
public:
  std::vector<eng::Ref<eng::Transform>> startPosList;  // slot markers of the layout in use
  std::deque<eng::Vec3> posQuene;                      // free slots, in hand-out order
  float height = 0.45f;                                // between two layers
  int layer = 0;                                       // layers in use
  eng::Ref<eng::Transform> posParent;                  // holder of the alternative layouts
  eng::Ref<eng::Transform> parent;                     // the layout in use
  std::vector<eng::Ref<Diamond>> diamonds;             // scratch list of ClearGem

  static void Reflect(eng::TypeBuilder<Carriage>& t);

  void OnEnable() override;
  void OnDisable() override;

  // Takes the layout and layer count of the current capacity grade.
  void Init();
  // Every slot free again: `layer` layers of the layout's markers, bottom first.
  void LoadPos();
  std::optional<eng::Vec3> GetPos();
  bool IsFull() const { return posQuene.empty(); }
  // Destroys the goods aboard.
  void ClearGem();
};
