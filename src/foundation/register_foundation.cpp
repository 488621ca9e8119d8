/*
 * Adds two component types to the registry singleton, each under its own class name.
 */
#include "foundation/register_foundation.h"

#include "foundation/event_center.h"
#include "foundation/func_manager.h"
#include "platform/core/registry.h"

void RegisterFoundationComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<EventCenter>("EventCenter");
  r.Add<FuncManager>("FuncManager");
}
