#include "ui/win_tally.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/run_owner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "progress/data_manager.h"

namespace {

int Balance() { return DataManager::HasGameData() ? DataManager::gameData().player.Money : 0; }

}  // namespace

int WinTally::Earned() const { return std::max(0, Balance() - startMoney_); }

int WinTally::Shown(int earned, float elapsed, float countTime) {
  if (countTime <= 0.0f || elapsed >= countTime) return earned;
  // Fast at first, slowing into the total, as a till counts.
  const float t = std::max(0.0f, elapsed / countTime);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  return static_cast<int>(std::floor(eased * static_cast<float>(earned)));
}

void WinTally::Update() {
  const RunOwner* session = RunOwner::Find();
  if (!session) return;
  // The balance when the run starts; purchases before the tap do not count against it.
  if (session->State() == GameStateEnum::Ready) startMoney_ = Balance();
  const bool shown = panel && panel->ActiveInHierarchy();
  if (shown && !wasShown_) {
    running_ = true;
    elapsed_ = 0.0f;
  }
  wasShown_ = shown;
  if (!shown || !running_) return;

  elapsed_ += GetScene().GetTime().UnscaledDeltaTime();
  const int earned = Earned();
  if (label) {
    std::string figure = std::to_string(Shown(earned, elapsed_, countTime));
    figure.insert(figure.begin(), '+');
    label->SetText(figure);
    // A pop as the count lands.
    const float since = elapsed_ - countTime;
    const float pop = since > 0.0f && since < 0.25f ? 0.25f * std::sin(since / 0.25f * 3.14159265f) : 0.0f;
    label->GetTransform().SetLocalScale(eng::Vec3(1.0f + pop, 1.0f + pop, 1.0f));
  }
  if (burst) {
    const float t = burstTime > 0.0f ? std::min(1.0f, elapsed_ / burstTime) : 1.0f;
    const float s = 0.3f + 1.5f * (1.0f - (1.0f - t) * (1.0f - t));
    burst->GetTransform().SetLocalScale(eng::Vec3(s, s, 1.0f));
    burst->GetTransform().SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, -40.0f * elapsed_));
    eng::Color c = burst->GetColor();
    // Swells and fades, then keeps a soft glow behind the figure.
    c.w = t < 1.0f ? 1.0f - 0.7f * t : 0.3f;
    burst->SetColor(c);
  }
}
