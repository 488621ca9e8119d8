// The line on screen while saves fail, over the real main scene.

#include "failing_vfs.h"
#include "game_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

class SaveNoticeShown : public GameFixture {
protected:
  // A coin credited: the record is saved as the game saves it.
  static void SaveMoney(int money) {
    GameData& data = DataManager::gameData();
    data.player.Money = money;
    DataManager::UpdateData(data);
  }
};

TEST_F(SaveNoticeShown, WhileSavesFailAndGoneOnceOneGetsThrough) {
  const TempDir dir("tl_notice");
  FailingVfs vfs;
  Boot();
  eng::LoadScene(Scene(), "scenes/save_notice.json");
  std::unique_ptr<eng::PreferenceStore> file = eng::PreferenceStore::Open(dir.File("prefs.sqlite3"));
  file->SetKeepUnsaved(true);
  std::unique_ptr<eng::PreferenceStore> memory = eng::SetPrefs(std::move(file));
  eng::GameObject* label = Scene().Find("SaveNoticeCanvas/SaveNotice");
  ASSERT_NE(label, nullptr);

  Step();
  EXPECT_FALSE(label->ActiveSelf());
  vfs.full = true;
  SaveMoney(40);
  Step();
  EXPECT_TRUE(label->ActiveSelf());
  Step(3);
  EXPECT_TRUE(label->ActiveSelf()) << "stays while nothing got through";
  vfs.full = false;
  SaveMoney(41);
  Step();
  EXPECT_FALSE(label->ActiveSelf());
  eng::SetPrefs(std::move(memory));
}
