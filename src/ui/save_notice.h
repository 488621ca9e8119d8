#pragma once
// A short line on screen while the game's saves fail (a full disk, a save
// file replaced under the game): the player learns that what was earned is
// held but not yet saved. It goes away once a save gets through.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect_fwd.h"

class SaveNotice : public eng::Component {
public:
  eng::Ref<eng::GameObject> notice;  // shown while values wait unsaved

  static void Reflect(eng::TypeBuilder<SaveNotice>& t);

  void Update() override;
};
