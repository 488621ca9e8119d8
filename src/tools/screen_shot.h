#pragma once
// Developer keys: the middle mouse button takes a screenshot (only with
// `usingSingleScreenShot`), Space stops game time (time scale 0) and A lets
// it run again (time scale 1).
//
// A screenshot goes to <data folder>/<product>_Screenshot/<W>x<H>/ (the
// data folder with any "/Assets" replaced by "/"), named
// <W>x<H>_<random uuid>.png, and its name is logged; the window writes the
// file once the frame is drawn (eng::ScreenCapture).

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class ScreenShot : public eng::Component {
public:
  static void Reflect(eng::TypeBuilder<ScreenShot>& t);

  // Logs "t---->" followed by txt; for wiring to events.
  void ShowTxt(const std::string& txt);
  void Update() override;

  // The folder screenshots of this screen size go to, without a final separator.
  std::string ShotFolder() const;

private:
  void Shoot();

  bool usingSingleScreenShot = false;  // false: the screenshot button does nothing
};
