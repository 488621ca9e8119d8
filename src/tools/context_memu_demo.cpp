/*
 * Writes one fixed message to the log and uses no component state.
 */
#include "tools/context_memu_demo.h"

#include "platform/core/log.h"

void ContextMemuDemo::Test() { eng::log::Info("Test"); }
