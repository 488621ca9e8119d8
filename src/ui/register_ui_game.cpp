/*
 * Describes the game's UI components to the engine's type registry. The Reflect bodies bind named
 * fields to members, and RegisterGameUiComponents adds the types under their names. Keeping the
 * bindings together here means a field added to one of these classes also needs a line in this
 * code before it is bound.
 */
#include "ui/register_ui_game.h"

#include "platform/core/registry.h"
#include "ui/fail_cause.h"
#include "ui/pickup_pop.h"
#include "ui/res_manager.h"
#include "ui/save_notice.h"
#include "ui/run_hud.h"
#include "ui/setting_btn.h"
#include "ui/tap_to_start.h"
#include "ui/ui_compatibility.h"
#include "ui/upgrade_card.h"
#include "ui/win_tally.h"
#include "ui/ui_manager.h"
#include "ui/world_ui_follow_obj.h"

// The title and hint strings are bound along with the scene links, so the wording for each failure
// can be authored as data; the values in the class are the defaults.
void FailCause::Reflect(eng::TypeBuilder<FailCause>& t) {
  t.Field("title", &FailCause::title).Field("hint", &FailCause::hint).Field("railsIcon", &FailCause::railsIcon);
  t.Field("railsTitle", &FailCause::railsTitle).Field("railsHint", &FailCause::railsHint);
  t.Field("fallTitle", &FailCause::fallTitle).Field("fallHint", &FailCause::fallHint);
  t.Field("splashTitle", &FailCause::splashTitle).Field("splashHint", &FailCause::splashHint);
  t.Field("gapTitle", &FailCause::gapTitle).Field("gapHint", &FailCause::gapHint);
}

void SaveNotice::Reflect(eng::TypeBuilder<SaveNotice>& t) { t.Field("notice", &SaveNotice::notice); }

void SettingBtn::Reflect(eng::TypeBuilder<SettingBtn>& t) {
  t.Field("soundSprites", &SettingBtn::soundSprites).Field("vibratorSprites", &SettingBtn::vibratorSprites);
}

// RouteBot reads both result panels and their buttons through these members, and uses the panels
// without a null test, so a scene it plays must link completedPanel and restartPanel.
void UIManager::Reflect(eng::TypeBuilder<UIManager>& t) {
  t.Field("upgradePanel", &UIManager::upgradePanel).Field("completedPanel", &UIManager::completedPanel);
  t.Field("restartPanel", &UIManager::restartPanel).Field("nextLevelBtn", &UIManager::nextLevelBtn);
  t.Field("restartBtn", &UIManager::restartBtn).Field("fillImage", &UIManager::fillImage);
}

void WorldUIFollowObj::Reflect(eng::TypeBuilder<WorldUIFollowObj>& t) {
  t.Field("UI", &WorldUIFollowObj::UI).Field("UIPos", &WorldUIFollowObj::UIPos);
}

// Only the authored settings are bound. The start point, remaining time and saved colour are
// run-time state that Awake and Show set.
void PickupPop::Reflect(eng::TypeBuilder<PickupPop>& t) {
  t.Field("label", &PickupPop::label).Field("rise", &PickupPop::rise);
  t.Field("duration", &PickupPop::duration).Field("lift", &PickupPop::lift);
}

void UpgradeCard::Reflect(eng::TypeBuilder<UpgradeCard>& t) {
  t.Field("line", &UpgradeCard::line).Field("effect", &UpgradeCard::effect).Field("pips", &UpgradeCard::pips);
  t.Field("price", &UpgradeCard::price).Field("priceCoin", &UpgradeCard::priceCoin);
  t.Field("maxColor", &UpgradeCard::maxColor).Field("shortColor", &UpgradeCard::shortColor);
  t.Field("popScale", &UpgradeCard::popScale);
  t.Field("popTime", &UpgradeCard::popTime);
}

void WinTally::Reflect(eng::TypeBuilder<WinTally>& t) {
  t.Field("panel", &WinTally::panel).Field("label", &WinTally::label).Field("burst", &WinTally::burst);
  t.Field("countTime", &WinTally::countTime).Field("burstTime", &WinTally::burstTime);
}

// lowShare is a fraction of the rail maximum, not a count of rails. pulseRate is in beats per
// second, and pulseScale is the extra size at the peak of a beat, so 0.2 swells the gauge to 1.2.
void RunHud::Reflect(eng::TypeBuilder<RunHud>& t) {
  t.Field("railText", &RunHud::railText).Field("railFill", &RunHud::railFill).Field("gauge", &RunHud::gauge);
  t.Field("progressFill", &RunHud::progressFill).Field("runner", &RunHud::runner);
  t.Field("lowShare", &RunHud::lowShare).Field("lowColor", &RunHud::lowColor);
  t.Field("pulseRate", &RunHud::pulseRate).Field("pulseScale", &RunHud::pulseScale);
}

// Call this before the registry is asked for any of these types. A new UI component needs its own
// Add line as well as its Reflect bindings.
void RegisterGameUiComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<UIManager>("UIManager");
  // ResManager finds its coin icon and label by name in Awake, so no fields are bound for it
  // above.
  r.Add<ResManager>("ResManager");
  r.Add<SettingBtn>("SettingBtn");
  r.Add<TapToStart>("TapToStart");
  r.Add<WorldUIFollowObj>("WorldUIFollowObj");
  r.Add<UICompatibility>("UICompatibility");
  r.Add<FailCause>("FailCause");
  r.Add<SaveNotice>("SaveNotice");
  r.Add<RunHud>("RunHud");
  r.Add<UpgradeCard>("UpgradeCard");
  r.Add<WinTally>("WinTally");
  r.Add<PickupPop>("PickupPop");
}
