/*
 * Adds both managers to the component registry, where FuncManager's lookups find the name for a
 * type.
 */
#include "feedback/register_feedback.h"

#include "feedback/audio_manager.h"
#include "feedback/vibrator_manager.h"
#include "platform/core/registry.h"

void RegisterFeedbackComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<AudioManager>("AudioManager");
  r.Add<VibratorManager>("VibratorManager");
}
