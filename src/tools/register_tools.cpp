#include "tools/register_tools.h"

#include "tools/bot_route.h"

void RegisterToolComponents() { eng::ComponentRegistry::Instance().Add<BotRoute>("BotRoute"); }
