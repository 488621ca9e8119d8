/*
 * Gives panels a show/hide switch and bulk changes over their images and texts. Awake takes a
 * snapshot of the elements, and the UITo methods then run a small action on each of them through
 * ForEachExcept. Show and Hide keep the ShowIng flag and leave the visible change to the virtual
 * LShow and LHide.
 */
#include "ui/base_ui_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

// The lists are cleared first, so a repeated call does not enter elements twice. A subclass that
// overrides Awake must call this one, or its lists stay empty.
void BaseUIManager::Awake() {
  imagelist.clear();
  textlist.clear();
  for (eng::Image* image : GetGameObject().GetComponentsInChildren<eng::Image>(true)) imagelist.emplace_back(image);
  for (eng::Text* text : GetGameObject().GetComponentsInChildren<eng::Text>(true)) textlist.emplace_back(text);
  Adapt();
}

void BaseUIManager::Adapt() { rect = GetGameObject().GetComponent<eng::RectTransform>(); }

// The flag is set before LShow runs, so an override already sees the new state.
void BaseUIManager::Show() {
  ShowIng = true;
  LShow();
}

void BaseUIManager::Hide() {
  ShowIng = false;
  LHide();
}

void BaseUIManager::LShow() { GetGameObject().SetActive(true); }
void BaseUIManager::LHide() { GetGameObject().SetActive(false); }

// Visits images first, then texts. Each reference is tested before use, so entries that no longer
// point at an element are skipped.
template <class F>
void BaseUIManager::ForEachExcept(const std::string& except, F&& apply) {
  for (auto& image : imagelist)
    if (image && image->GetGameObject().Name() != except) apply(*image);
  for (auto& text : textlist)
    if (text && text->GetGameObject().Name() != except) apply(*text);
}

void BaseUIManager::UIToScale(const eng::Vec3& scale, const std::string& except) {
  // Capturing by reference is enough here, because the action runs before this call returns.
  ForEachExcept(except, [&](eng::Graphic& g) { g.GetTransform().SetLocalScale(scale); });
}

void BaseUIManager::UIToScaleTween(const eng::Vec3& scale, float timer, const std::string& except) {
  ForEachExcept(except, [&](eng::Graphic& g) { eng::tween::LocalScale(g.GetTransform(), scale, timer).SetUpdate(true); });
}

void BaseUIManager::UIToColor(const eng::Color& color, const std::string& except) {
  ForEachExcept(except, [&](eng::Graphic& g) { g.SetColor(color); });
}

void BaseUIManager::UIToColorTween(const eng::Color& color, float timer, const std::string& except) {
  ForEachExcept(except, [&](eng::Graphic& g) {
    // The tween calls its getter and setter after this function has returned, so both hold their
    // own copy of the reference.
    eng::Ref<eng::Graphic> target = &g;
    eng::tween::To<eng::Color>([target] { return target->GetColor(); }, [target](const eng::Color& c) { target->SetColor(c); },
                               color, timer)
        .SetTarget(g)
        .SetUpdate(true);
  });
}
