#pragma once
// Owns the scene's playing tweens and advances each once per frame, after
// the routines (Scene::Frame step 6): by the frame's scaled time, or by the
// unscaled time for tweens set to real time.
//
// A tween first advances in the first frame that begins after its creation,
// so its time counts from the moment it was made (like WaitForSeconds), and
// a tween of duration d completes in the first frame whose accumulated time
// since then reaches d. A tween whose target has been destroyed ends quietly
// before it would advance.
//
//   TweenSystem& tweens = scene.GetSystem<TweenSystem>();

#include <memory>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/tween/tween_core.h"

namespace eng {

class Scene;

class TweenSystem : public SceneSystem {
public:
  explicit TweenSystem(Scene& scene) : scene_(scene) {}

  void AfterRoutines(Scene& scene) override;

  // Takes a new top-level tween; the tween builders call this.
  void Add(std::shared_ptr<TweenCore> tween);
  // Playing top-level tweens and sequences (members of sequences not counted).
  int ActiveCount() const;
  // Kills every playing tween, e.g. before a level is swapped.
  void KillAll(bool complete = false);

  Scene& GetScene() const { return scene_; }

private:
  struct Entry {
    std::shared_ptr<TweenCore> tween;
    int createdFrame = 0;
  };
  void Compact();

  Scene& scene_;
  std::vector<Entry> entries_;
  bool updating_ = false;  // inside AfterRoutines: the list is compacted at its end
};

}  // namespace eng
