/*
 * Passes settings and queries from a handle to the TweenCore it shares; copies of a handle act on
 * the same tween. On an empty handle, settings and Kill do nothing and times read as 0.
 */
#include "platform/tween/tween.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {

TweenRef& TweenRef::SetEase(Ease ease) {
  if (core_) core_->SetEase(ease);
  return *this;
}

TweenRef& TweenRef::SetLoops(int loops) {
  if (core_) core_->SetLoops(loops);
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  if (core_) core_->SetDelay(seconds);
  return *this;
}

TweenRef& TweenRef::SetUpdate(bool realTime) {
  if (core_) core_->SetRealTime(realTime);
  return *this;
}

TweenRef& TweenRef::OnComplete(Callback fn) {
  if (core_) core_->SetOnComplete(std::move(fn));
  return *this;
}

TweenRef& TweenRef::OnStepComplete(Callback fn) {
  if (core_) core_->SetOnStepComplete(std::move(fn));
  return *this;
}

// The core keeps only a weak reference to the life token, so the link does not keep the object
// alive. A later call replaces the earlier link.
TweenRef& TweenRef::SetTarget(const Object& target) {
  if (core_) core_->SetTarget(target.LifeToken());
  return *this;
}

TweenRef& TweenRef::SetTarget(const Transform& target) {
  if (core_) core_->SetTarget(target.LifeToken());
  return *this;
}

void TweenRef::Kill(bool complete) const {
  if (!core_) return;
  // The sequence stops its members through the core's own Kill, which does not pass this check.
  if (core_->Nested()) {
    log::Error("tween: a member of a sequence cannot be killed on its own; kill the sequence");
    return;
  }
  core_->Kill(complete);
}

float TweenRef::Duration(bool includeLoops) const {
  return core_ ? static_cast<float>(core_->Duration(includeLoops)) : 0.0f;
}

float TweenRef::Elapsed(bool includeLoops) const {
  return core_ ? static_cast<float>(core_->Elapsed(includeLoops)) : 0.0f;
}

WaitUntil TweenRef::WaitForCompletion() const {
  // The condition holds a copy of the handle, so the core outlives the caller's handle while a
  // routine waits.
  return WaitUntil{[ref = *this] { return !ref.IsActive(); }};
}

}  // namespace eng
