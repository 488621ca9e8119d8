#include "feedback/register_feedback.h"

#include "feedback/vibrator_manager.h"
#include "platform/data/registry.h"

void RegisterFeedbackComponents() { eng::ComponentRegistry::Instance().Add<VibratorManager>("VibratorManager"); }
