/*
 * Updates the rail count, the low-rail warning and the progress bar every frame. The rail part
 * reads CreateRail on the player; the progress part compares the runner's position with the
 * level's finish line. Parts that are not linked are skipped.
 */
#include "ui/run_hud.h"

#include <cmath>
#include <string>

#include "foundation/level_owner.h"
#include "foundation/run_owner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "player/create_rail.h"
#include "player/player_controller.h"

// Saved before Update first tints the fill, so the normal colour can be restored.
void RunHud::Start() {
  if (railFill) normalColor_ = railFill->GetColor();
}

void RunHud::Update() {
  const PlayerController* player = PlayerController::Instance();
  const CreateRail* rails = player ? player->GetGameObject().GetComponent<CreateRail>() : nullptr;
  if (rails && railText) railText->SetText(std::to_string(std::max(0, rails->railCount)));
  // With lowShare 0.25 and a maximum of 40, the warning starts below 10 rails. A maximum of zero
  // never counts as low.
  low_ = rails && rails->railMaxCount > 0 &&
         static_cast<float>(rails->railCount) < lowShare * static_cast<float>(rails->railMaxCount);

  if (railFill) railFill->SetColor(low_ ? lowColor : normalColor_);
  if (gauge) {
    // A heartbeat, not a wobble: quick swell, slow settle.
    float s = 1.0f;
    if (low_) {
      // Unscaled time keeps the beat going when game time is stopped.
      pulseTime_ += GetScene().GetTime().UnscaledDeltaTime();
      // Keeps the fraction of the current beat: 1.3 seconds at rate 2 is 2.6 beats, so phase 0.6.
      const float phase = pulseTime_ * pulseRate - std::floor(pulseTime_ * pulseRate);
      s += pulseScale * std::exp(-6.0f * phase);
    } else {
      // The next warning then starts at the top of a beat.
      pulseTime_ = 0.0f;
    }
    gauge->SetLocalScale(eng::Vec3(s, s, 1.0f));
  }

  // The start is wherever the runner waits before the first tap.
  const RunOwner* session = RunOwner::Find();
  if (!runner || !progressFill || !session) return;
  const eng::Vec3 at = runner->Position();
  // Follows the runner while Ready and stays fixed once the run starts.
  if (session->State() == GameStateEnum::Ready) start_ = at;
  eng::Vec3 finish = start_;
  if (const LevelOwner* levels = LevelOwner::Find(); levels && levels->CurrentLevel()) {
    if (const eng::Transform* line = levels->CurrentLevel()->GetTransform().Find("FinishLine"))
      finish = line->Position();
  }
  // Projects the distance covered onto the line from start to finish, so sideways steps do not
  // count: 25 forward and 3 aside on a straight 100 gives 0.25. Without a finish line the length
  // is zero and progress stays 0.
  const eng::Vec3 way = finish - start_;
  const float length2 = glm::dot(way, way);
  progress_ = length2 > 1e-4f ? eng::math::Clamp01(glm::dot(at - start_, way) / length2) : 0.0f;
  // The runner may stop short of or beside the line, so a won run shows a full bar regardless.
  if (session->State() == GameStateEnum::Finish || session->State() == GameStateEnum::Completed) progress_ = 1.0f;
  progressFill->SetFillAmount(progress_);
}
