#pragma once
// Owner of the screen's fixed panels and buttons: registers every panel
// below it by class name, wires the result buttons to the level loader,
// resets the HUD for a level and drives the rail gauge.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base_behaviour.h"
#include "foundation/run_screen.h"
#include "platform/core/component_registry.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/base_ui_manager.h"

class UIManager : public BaseBehaviour, public RunScreen {
public:
  static inline UIManager* instance = nullptr;

  eng::Ref<eng::Transform> upgradePanel;
  eng::Ref<eng::Transform> completedPanel;
  eng::Ref<eng::Transform> restartPanel;
  eng::Ref<eng::Button> nextLevelBtn;
  eng::Ref<eng::Button> restartBtn;
  eng::Ref<eng::Image> fillImage;  // the rail gauge

  static void Reflect(eng::TypeBuilder<UIManager>& t);

  // Also provides RunScreen to the folders below the UI.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Upgrade panel shown, result panels hidden, gauge full.
  void Init();
  void UpdateImageFill(float value) override;
  // The money panel's balance, at once.
  void RefreshMoney() override;
  void ShowPickup(const eng::Vec3& world, int value) override;
  // Enter or the gamepad: presses the button of the result panel on screen.
  // Returns false when neither result panel is shown.
  bool SubmitResultPanel();

  // The panel registered under T's class name. Throws std::out_of_range.
  template <class T>
  static T* GetPanel() {
    return static_cast<T*>(Lookup(eng::ComponentRegistry::Instance().Find(std::type_index(typeid(T)))));
  }
  template <class T>
  static void ShowPanel() {
    GetPanel<T>()->Show();
  }
  template <class T>
  static void HidePanel() {
    GetPanel<T>()->Hide();
  }

private:
  static BaseUIManager* Lookup(const eng::TypeInfo* type);

  std::vector<eng::Ref<BaseUIManager>> UIList;
  std::map<std::string, eng::Ref<BaseUIManager>> UIDic;
};
