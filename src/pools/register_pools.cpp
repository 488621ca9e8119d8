/*
 * Gives the pool manager and its entries their reflected field names and registers the manager as
 * a component; `template_` is exposed as "template", a word C++ reserves.
 */
#include "pools/register_pools.h"

#include "platform/core/registry.h"
#include "pools/lpool_manager.h"
#include "pools/pool.h"

void LPoolManager::Reflect(eng::TypeBuilder<LPoolManager>& t) {
  t.Field("pools", &LPoolManager::pools);
}

void Pool::Reflect(eng::StructBuilder<Pool>& b) {
  b.Field("size", &Pool::size).Field("poolType", &Pool::poolType).Field("template", &Pool::template_);
  b.Field("parent", &Pool::parent).Field("repeat", &Pool::repeat);
}

void RegisterPoolComponents() { eng::ComponentRegistry::Instance().Add<LPoolManager>("LPoolManager"); }
