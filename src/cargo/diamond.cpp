/*
 * Carries a good through its two states by events and tweens. The player's touch asks
 * CarriageManage for a slot, hangs the good under that carriage and sends it there in an arc; the
 * game-finish event sends goods in state InCarriage along a second arc to a sell point. Payment
 * starts in each arc's completion callback, so it comes at landing and not at take-off. The
 * capacity event changes endScale alone, which the next jump reads.
 */
#include "cargo/diamond.h"

#include "feedback/audio_manager.h"
#include "cargo/carriage_manage.h"
#include "feedback/vibrator_manager.h"
#include "foundation/bezier.h"
#include "foundation/event_center.h"
#include "foundation/name_code.h"
#include "foundation/run_owner.h"
#include "foundation/run_screen.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/tween/tweens.h"
#include "progress/data_manager.h"
#include "progress/upgrade_manager.h"

using eng::Vec3;

void Diamond::Start() {
  // On the good itself or on its model: levels spin the model, so that the
  // trigger volume stays still.
  rotation = GetGameObject().GetComponentInChildren<BaseRotation>();
  diamondState = DiamondState::OutCarriage;
}

void Diamond::OnEnable() {
  EventCenter& center = *EventCenter::Instance();
  center.AddEventListener(NameCode::UpgradeCapacityEvent, Action(this, &Diamond::UpgradeScale));
  center.AddEventListener(NameCode::GameFinishEvent, Action(this, &Diamond::MoveToSell));
}

void Diamond::OnDisable() {
  if (EventCenter* center = EventCenter::Instance()) {
    center->RemoveEventListener(NameCode::UpgradeCapacityEvent, Action(this, &Diamond::UpgradeScale));
    center->RemoveEventListener(NameCode::GameFinishEvent, Action(this, &Diamond::MoveToSell));
  }
}

void Diamond::OnTriggerEnter(eng::Collider& other) {
  if (other.GetGameObject().CompareTag(NameCode::Player)) MoveToCarriage();
}

void Diamond::MoveToCarriage() {
  CarriageManage& train = *CarriageManage::Instance();
  // GetPos() uses up the slot and sets Parent() to its carriage, so Parent() is read after this
  // call and only on success.
  const std::optional<Vec3> slot = train.GetPos();
  if (!slot) {  // the train is full: the good stays and can be picked up later
    AudioManager::PlayMoment(NameCode::SoundGlassbreak);
    return;
  }
  // Switched off before the jump, so that touching this box again does not claim a second slot.
  if (auto* box = GetGameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
  if (rotation) rotation->stop = true;
  if (RunScreen* screen = RunScreen::Find()) screen->ShowPickup(GetTransform().Position(), value);
  // The pool of light marks a good still to take.
  if (eng::Transform* glow = GetTransform().Find("Glow")) glow->GetGameObject().SetActive(false);
  eng::Transform& self = GetTransform();
  eng::Transform* carriage = train.Parent();
  // Reparented before the path is built: the slot is in the carriage's own space, and the local
  // position read next must be in that space too.
  self.SetParent(carriage, true);
  const Vec3 l = self.LocalPosition();
  const Vec3 s = *slot;
  // The control point lies halfway between start and slot, raised by offestY: from y 0 to a slot
  // at 0.725 with the default 2.5, its y is 2.8625.
  const Vec3 c((l.x + s.x) / 2, offestY + (l.y + s.y) / 2, (l.z + s.z) / 2);
  eng::tween::LocalPath(self, Bezier::Bezier2Path(l, c, s), time).OnComplete([this, carriage] {
    StartCoroutine(RunOwner::Get().PickMoney(&GetGameObject(), 6, false, value));
    // A landBounce of 0.2 sets the carriage to 1.1 in x and z and 0.8 in y, then tweens it back to
    // 1.
    if (landBounce > 0.0f && carriage) {
      // Squashed by the weight, then back: the carriage takes the good.
      carriage->SetLocalScale(Vec3(1.0f + 0.5f * landBounce, 1.0f - landBounce, 1.0f + 0.5f * landBounce));
      eng::tween::LocalScale(*carriage, Vec3(1.0f), 0.25f);
    }
  });
  eng::tween::LocalScale(self, endScale, time);
  eng::tween::LocalRotate(self, Vec3(0.0f), time);
  // Set at take-off, so MoveToSell() also accepts a good that is still in the air.
  diamondState = DiamondState::InCarriage;
  AudioManager::PlayMoment(NameCode::SoundPickup);
}

void Diamond::MoveToSell() {
  if (diamondState != DiamondState::InCarriage) return;
  eng::Transform& self = GetTransform();
  RunOwner& session = RunOwner::Get();
  Vec3 t = session.GetSellPos();
  session.SaleStarted();
  // The check also keeps r / heapSpread below from dividing by zero.
  if (heapSpread > 0.0f) {
    // The square root spreads landing points evenly over the disc instead of crowding its centre.
    // The lift falls from 0.5 in the middle to 0.15 at the rim, which shapes the heap: with
    // heapSpread 2 and a draw of 0.25, r is 1 and the lift 0.325.
    const float a = eng::random::Range(0.0f, 2.0f * eng::kPi), r = heapSpread * std::sqrt(eng::random::Range(0.0f, 1.0f));
    t += Vec3(r * std::cos(a), 0.35f * (1.0f - r / heapSpread) + 0.15f, r * std::sin(a));
  }
  const Vec3 p = self.Position();
  const Vec3 c((p.x + t.x) / 2, (p.y + t.y) / 2 + 5, (p.z + t.z) / 2);
  eng::tween::Path(self, Bezier::Bezier2Path(p, c, t), 1.0f).OnComplete([this] {
    StartCoroutine(RunOwner::Get().PickMoney(&GetGameObject(), 10, false, value + 25, true));
    GameData& data = DataManager::gameData();
    // Credited before UpdateData(), so the data handed over already includes this sale.
    game_data::Credit(data.player, value);
    DataManager::UpdateData(data);
    RunScreen::Get().RefreshMoney();
    VibratorManager::Trigger(0);
  });
  eng::tween::LocalScale(self, startScale, 0.5f);
  AudioManager::PlayMoment(NameCode::SoundWhoosh);
}

void Diamond::UpgradeScale() { endScale = UpgradeManager::Instance()->endScale; }
