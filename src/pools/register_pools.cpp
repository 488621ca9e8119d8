#include "pools/register_pools.h"

#include "pools/lpool_manager.h"

void RegisterPoolComponents() { eng::ComponentRegistry::Instance().Add<LPoolManager>("LPoolManager"); }
