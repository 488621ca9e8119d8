/*
 * Each call is handed to the SequenceCore behind the handle, and the handle is returned so that
 * calls can be chained. The core's bool result is dropped here, so a refused addition shows only
 * in the log and the chain carries on. An empty handle ignores additions.
 */
#include "platform/tween/sequence.h"

#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"

namespace eng {

Sequence& Sequence::Append(const TweenRef& tween) {
  if (seq_) seq_->Append(tween.Shared());
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  if (seq_) seq_->Join(tween.Shared());
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenRef& tween) {
  if (seq_) seq_->Insert(at, tween.Shared());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seq_) seq_->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (seq_) seq_->AppendCallback(std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (seq_) seq_->InsertCallback(at, std::move(fn));
  return *this;
}

namespace tween {

Sequence NewSequence(TweenSystem& system) {
  auto core = std::make_shared<SequenceCore>();
  // Registered while still empty: members and settings are added afterwards through the returned
  // handle, which shares this core.
  system.Add(core);
  return Sequence(core);
}

Sequence NewSequence() { return NewSequence(Scene::RequireActive().GetSystem<TweenSystem>()); }

}  // namespace tween
}  // namespace eng
