#include "foundation/base_behaviour.h"

#include "platform/core/log.h"

eng::Routine BaseBehaviour::DelayToInvoke(std::function<void()> action, float delaySeconds) {
  co_await eng::WaitForSeconds{delaySeconds};
  if (action) action();
}
