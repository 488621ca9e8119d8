/*
 * Keeps the directory of panels and drives the result buttons and the rail gauge. Awake collects
 * the panels into UIDic and publishes this object as `instance`; the static panel calls go through
 * that pointer, so they need Awake to have run. Start wires the buttons and then calls Init, which
 * adds no listeners itself and so can be repeated for a new level.
 */
#include "ui/ui_manager.h"

#include "feedback/audio_manager.h"
#include "foundation/level_owner.h"
#include "foundation/moments.h"
#include "foundation/name_code.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "ui/pickup_pop.h"
#include "ui/res_manager.h"

void UIManager::Awake() {
  // Reads `instance` at the time of the call, so it yields null once the manager is destroyed.
  ServiceLocator<RunScreen>::Provide([]() -> RunScreen* { return instance; });
  UIList.clear();
  for (BaseUIManager* panel : GetGameObject().GetComponentsInChildren<BaseUIManager>(true)) UIList.emplace_back(panel);
  UIDic.clear();
  for (const auto& panel : UIList) {
    // One panel per class: a second of the same class is left out.
    if (!UIDic.emplace(panel->TypeName(), panel).second)
      eng::log::Error("UIManager: a second panel of class " + panel->TypeName() + " is ignored");
  }
  // Set last, so that a lookup through `instance` finds UIDic already filled.
  instance = this;
}

void UIManager::OnDestroy() {
  // A newer manager may have taken over `instance` by now; that one stays in place.
  if (instance == this) instance = nullptr;
}

void UIManager::Start() {
  nextLevelBtn->AddListener([] {
    AudioManager::PlayMoment(NameCode::SoundClick);
    LevelOwner::Get().NextLevel();
  });
  restartBtn->AddListener([] {
    AudioManager::PlayMoment(NameCode::SoundRecycle);  // the laid rails go back to their pool
    LevelOwner::Get().RestartLevel();
  });
  Init();
}

void UIManager::Init() {
  upgradePanel->GetGameObject().SetActive(true);
  Moments::Note("panelShown", "panel", upgradePanel->GetGameObject().Name());
  completedPanel->GetGameObject().SetActive(false);
  restartPanel->GetGameObject().SetActive(false);
  fillImage->SetFillAmount(1.0f);
}

bool UIManager::SubmitResultPanel() {
  if (completedPanel->GetGameObject().ActiveInHierarchy()) return nextLevelBtn->Submit();
  if (restartPanel->GetGameObject().ActiveInHierarchy()) return restartBtn->Submit();
  return false;
}

void UIManager::UpdateImageFill(float value) { fillImage->SetFillAmount(value); }

void UIManager::RefreshMoney() { GetPanel<ResManager>()->RefreshMoney(); }

void UIManager::ShowPickup(const eng::Vec3& world, int value) { PickupPop::Show(world, value); }

// The registry's name for the type must match the TypeName() that Awake used as the key. GetPanel
// casts the result with no check of its own, so the key alone vouches for the class.
BaseUIManager* UIManager::Lookup(const eng::TypeInfo* type) {
  if (!instance) throw eng::NullReference("UIManager: no UI manager exists");
  const std::string key = type ? type->name : "";
  const auto it = instance->UIDic.find(key);
  if (it == instance->UIDic.end()) throw std::out_of_range("UIManager: no panel registered as " + key);
  return it->second.Get();
}
