#pragma once
// Turns the level number into a level on the screen: level n is the n-th
// template of the list (from 1), any number beyond the list gets a template
// drawn at random. Also the two level changes the result panels offer.
// Where the scene loads its templates on demand, a level's template is
// read (and checked) the first time it is played; in the browser its file
// may still be on its way then (platform/core/late_files.h), and the level
// change waits for it behind the load screen, changing nothing until then.

#include <string>
#include <vector>

#include "foundation/level_owner.h"
#include "foundation/singleton_manager.h"
#include "platform/core/template_asset.h"
#include "platform/ui/text.h"
#include "session/level_message.h"

class LevelManager : public SingletonManager<LevelManager>, public LevelOwner {
public:
  eng::Ref<eng::Text> levelNumText;  // the level label

  static void Reflect(eng::TypeBuilder<LevelManager>& t);

  // Registers (and provides LevelOwner to the folders below), creates the
  // level holder, reads the stored level number and loads that level, all
  // before any component's first frame.
  void Awake() override;

  // Instantiates the template for the current number and updates the label.
  void LoadLevel();
  LevelMessage* GetLevelMessage() const;

  // The result panels' operations. While a change waits for its level's
  // file, another is not taken.
  void NextLevel() override;
  void RestartLevel() override;
  // Finishes a level change that waited, once no file is still coming (and
  // throws the load error then if its level still cannot be read).
  void Update() override;
  // A level change waits for its level's file.
  bool WaitingForFiles() const { return waitingForFiles_; }
  // Re-instantiates the current copy's template, found by name; resets nothing
  // else. A copy whose name matches no template is replaced by the level of
  // the current number, and the mismatch is thrown after.
  void ReStartLevel();

  // The highest level number: a stored one beyond it reads as it, with a
  // warning, and Next level stays on it, so the step cannot overflow.
  static constexpr int kMaxLevelNum = 1'000'000;
  // The level number to play for a stored one: 1 for one below 1.
  static int ReadLevelNum(int stored);

  eng::GameObject* CurrentLevel() const override { return currentLevel.Get(); }
  eng::Ref<eng::Transform> PlayerEndPos() const override { return GetLevelMessage()->playerEndPos; }
  int LevelNum() const { return levelNum; }
  void SetLevelNum(int n) { levelNum = ReadLevelNum(n); }
  // The template the current copy was made from.
  const std::string& CurrentTemplateName() const { return currentTemplate_; }
  eng::GameObject* LevelParent() const { return levelParent.Get(); }
  int TemplateCount() const { return static_cast<int>(levels.size()); }
  // The level templates loaded so far, in play order (null where a
  // reference is unset); a template still to be loaded on demand is left out.
  std::vector<eng::GameObject*> Templates() const {
    std::vector<eng::GameObject*> out;
    for (const auto& level : levels)
      if (!level.Deferred()) out.push_back(level.Loaded());
    return out;
  }
  // How many level templates wait to be loaded when first played.
  int DeferredCount() const {
    int n = 0;
    for (const auto& level : levels) n += level.Deferred() ? 1 : 0;
    return n;
  }

private:
  // The level copy of a template, and the label with the level number.
  void Instantiate(eng::GameObject& levelTemplate);
  // The template at `index`, loaded (and checked as a level) if it was deferred.
  eng::GameObject& TemplateAt(size_t index);
  // The template index the level number plays (drawn beyond the list).
  size_t IndexToPlay() const;
  // Steps shared by both level changes, after the level number is settled;
  // false when the change waits for its level's file instead.
  bool ReplaceLevelAndReset();
  // Deactivates the current copy and destroys it at the end of the frame.
  void RetireCurrentLevel();

  std::vector<eng::TemplateAsset> levels;
  eng::Ref<eng::GameObject> levelParent;
  eng::Ref<eng::GameObject> currentLevel;
  int levelNum = 1;
  std::string currentTemplate_;
  bool waitingForFiles_ = false;
  bool restartWhenIn_ = false;  // the change that waits is a restart (its event follows)
};
