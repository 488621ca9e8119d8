#include "ui/register_ui_game.h"

#include "ui/fail_cause.h"
#include "ui/res_manager.h"
#include "ui/save_notice.h"
#include "ui/setting_btn.h"
#include "ui/tap_to_start.h"
#include "ui/ui_compatibility.h"
#include "ui/ui_manager.h"
#include "ui/world_ui_follow_obj.h"

void RegisterGameUiComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<UIManager>("UIManager");
  r.Add<ResManager>("ResManager");
  r.Add<SettingBtn>("SettingBtn");
  r.Add<TapToStart>("TapToStart");
  r.Add<WorldUIFollowObj>("WorldUIFollowObj");
  r.Add<UICompatibility>("UICompatibility");
  r.Add<FailCause>("FailCause");
  r.Add<SaveNotice>("SaveNotice");
}
