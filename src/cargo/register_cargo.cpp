#include "cargo/register_cargo.h"

#include "cargo/base_rotation.h"
#include "cargo/carriage.h"
#include "cargo/carriage_manage.h"
#include "cargo/coin_collect.h"
#include "cargo/diamond.h"
#include "cargo/station.h"

void RegisterCargoComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<BaseRotation>("BaseRotation");
  r.Add<Carriage>("Carriage");
  r.Add<CarriageManage>("CarriageManage");
  r.Add<CoinCollect>("CoinCollect");
  r.Add<Diamond>("Diamond");
  r.Add<Station>("Station");
}
