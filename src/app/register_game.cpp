/*
 * Calls the registration function of the engine and of each game module in one fixed sequence. A
 * static flag turns repeated calls into no-ops, so several entry points can call it without
 * registering a type twice.
 */
#include "app/register_game.h"

#include "art/register_art.h"
#include "cargo/register_cargo.h"
#include "feedback/register_feedback.h"
#include "foundation/register_foundation.h"
#include "platform/register_platform.h"
#include "player/register_player.h"
#include "pools/register_pools.h"
#include "progress/register_progress.h"
#include "session/register_session.h"
#include "tools/register_tools.h"
#include "ui/register_ui_game.h"

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a nested call returns at once. If one of them throws, a
  // later call does not try again.
  done = true;
  eng::RegisterPlatformComponents();
  art::RegisterArt();
  RegisterFoundationComponents();
  RegisterSessionComponents();
  RegisterPlayerComponents();
  RegisterProgressComponents();
  RegisterGameUiComponents();
  RegisterPoolComponents();
  RegisterToolComponents();
  RegisterCargoComponents();
  RegisterFeedbackComponents();
}
