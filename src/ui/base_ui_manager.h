#pragma once
// Base of the panels the UI manager registers by class name. It gathers,
// once at creation, every image and text label under the panel (inactive
// ones included) and offers bulk scale and colour operations over them,
// skipping the elements with one given name.

#include <string>
#include <vector>

#include "foundation/base_behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class BaseUIManager : public BaseBehaviour {
public:
  // Fills the lists, then Adapt.
  void Awake() override;
  virtual void Adapt();

  void Show();
  void Hide();
  virtual void LShow();
  virtual void LHide();

  void UIToScale(const eng::Vec3& scale, const std::string& except = "");
  // One real-time tween per element; returns at once.
  void UIToScaleTween(const eng::Vec3& scale, float timer, const std::string& except = "");
  void UIToColor(const eng::Color& color, const std::string& except = "");
  void UIToColorTween(const eng::Color& color, float timer, const std::string& except = "");

  std::vector<eng::Ref<eng::Image>> imagelist;
  std::vector<eng::Ref<eng::Text>> textlist;
  eng::Ref<eng::RectTransform> rect;
  bool ShowIng = false;

private:
  template <class F>
  void ForEachExcept(const std::string& except, F&& apply);
};
