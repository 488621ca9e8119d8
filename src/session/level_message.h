#pragma once
// The anchors a level template carries on its root: the level's own camera,
// its two sell points and the point the character lines up with at the end.

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class LevelMessage : public eng::Component {
public:
  eng::Ref<eng::VirtualCamera> virtualCamera;
  eng::Ref<eng::Transform> sellPos_;
  eng::Ref<eng::Transform> _sellPos;
  eng::Ref<eng::Transform> playerEndPos;

  static void Reflect(eng::TypeBuilder<LevelMessage>& t);
};
