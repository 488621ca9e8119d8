#include "platform/ui/register_ui.h"

#include "platform/data/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace eng {

void RegisterUiComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
}

}  // namespace eng
