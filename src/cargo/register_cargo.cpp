/*
 * Makes the cargo components known to the engine by name. RegisterCargoComponents adds each type
 * to the component registry under a string, and the Reflect methods tie field names to members
 * through the type builder.
 */
#include "cargo/register_cargo.h"

#include "cargo/base_rotation.h"
#include "cargo/carriage.h"
#include "cargo/carriage_manage.h"
#include "cargo/coin_collect.h"
#include "cargo/diamond.h"
#include "cargo/station.h"
#include "platform/core/registry.h"

void BaseRotation::Reflect(eng::TypeBuilder<BaseRotation>& t) {
  t.Field("direction", &BaseRotation::direction).Field("stop", &BaseRotation::stop).Field("speed", &BaseRotation::speed);
}

void Carriage::Reflect(eng::TypeBuilder<Carriage>& t) {
  // The remaining fields are left out because Init(), LoadPos() and ClearGem() fill them at run
  // time.
  t.Field("height", &Carriage::height).Field("posParent", &Carriage::posParent);
}

void CarriageManage::Reflect(eng::TypeBuilder<CarriageManage>& t) {
  t.Field("carriageParent", &CarriageManage::carriageParent);
}

void Diamond::Reflect(eng::TypeBuilder<Diamond>& t) {
  // diamondState and rotation are not listed: Start() sets both.
  t.Field("time", &Diamond::time).Field("offestY", &Diamond::offestY).Field("endScale", &Diamond::endScale);
  t.Field("value", &Diamond::value).Field("startScale", &Diamond::startScale);
  t.Field("heapSpread", &Diamond::heapSpread).Field("landBounce", &Diamond::landBounce);
}

void Station::Reflect(eng::TypeBuilder<Station>& t) {
  t.Field("particles", &Station::particles);
}

void RegisterCargoComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<BaseRotation>("BaseRotation");
  r.Add<Carriage>("Carriage");
  r.Add<CarriageManage>("CarriageManage");
  // Added like the others although it declares no Reflect of its own, having no fields to
  // describe.
  r.Add<CoinCollect>("CoinCollect");
  r.Add<Diamond>("Diamond");
  r.Add<Station>("Station");
}
