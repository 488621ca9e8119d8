// The developer shortcuts: the erase key, screenshots and the pause keys,
// the frame-rate label, the named test command, the gizmo key, and that
// only `play --dev` puts them into the main scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "app/register_game.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/text.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gizmos.h"
#include "platform/render/screen_capture.h"
#include "temp_dir.h"
#include "tools/context_commands.h"
#include "tools/context_memu_demo.h"
#include "tools/fps.h"
#include "tools/game_test.h"
#include "tools/gizmo_toggle.h"
#include "tools/screen_shot.h"

namespace {

// A screenshot's file name: the screen's size, then a lower-case UUID
// (8-4-4-4-12 hex digits), then ".png". Checked by hand: <regex> alone
// doubles this file's build time.
bool IsShotFileName(std::string_view name) {
  const std::string_view prefix = "1080x1920_", suffix = ".png";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  // The prefix ends in '_' and the suffix starts with '.', so the two can't overlap in a short
  // name and the length here can't wrap below zero.
  std::string_view id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  std::size_t at = 0;
  // `at` walks through the id across all groups. They end at 8, 13, 18, 23 and 36, each later one
  // counting the dash before it.
  for (const std::size_t digits : {8, 4, 4, 4, 12}) {
    // The length is tested before the character is read, and `at++` steps over the dash even
    // though it sits inside the condition.
    if (at > 0 && (at >= id.size() || id[at++] != '-')) return false;
    for (std::size_t k = 0; k < digits; ++k, ++at)
      if (at >= id.size() || !((id[at] >= '0' && id[at] <= '9') || (id[at] >= 'a' && id[at] <= 'f'))) return false;
  }
  // Characters left after the last group make the name wrong, as with an id that has a 13th digit
  // at its end.
  return at == id.size();
}

// Collects the log while alive.
struct LogCapture {
  // The sink holds `this`, so the object must stay where it was built until the destructor clears
  // the sink. Lines are copied because the sink is handed only a view. The log switch is turned on
  // here and not put back.
  LogCapture() {
    eng::log::SetEnabled(true);
    eng::log::SetSink([this](std::string_view line, bool) { lines.emplace_back(line); });
  }
  ~LogCapture() { eng::log::SetSink({}); }
  std::vector<std::string> lines;
};

// Runs one developer component at a time in an empty scene, with a store in memory. Tests add the
// component to `tools_` and drive it through Step.
class DevKeysTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Component types have to be known by name before a test loads a scene from JSON.
    RegisterAllComponents();
    previous_ = eng::SetPrefs(eng::PreferenceStore::OpenInMemory());
  }
  void TearDown() override {
    eng::SetPrefs(std::move(previous_));
    // The data folder is global, so it is cleared to keep one test's temp folder from reaching the
    // next test.
    eng::SetDataFolder("");
  }
  // The order matters: BeginFrame opens the new input frame, `feed` puts events into it, and Frame
  // lets the components see them. Events fed before BeginFrame would count toward the frame
  // before.
  void Step(const std::function<void(eng::Input&)>& feed = {}, float dt = 1.0f / 60.0f) {
    scene_.GetInput().BeginFrame();
    if (feed) feed(scene_.GetInput());
    scene_.Frame(dt);
  }
  // A fresh press, whatever the key did before.
  static std::function<void(eng::Input&)> Key(eng::Key k) {
    // GTogglesGizmos presses G in two steps with no release between them. Without the KeyUp the
    // second would be a key still held, not a new press.
    return [k](eng::Input& in) {
      in.KeyUp(k);
      in.KeyDown(k);
    };
  }
  static void MiddleClick(eng::Input& in) { in.MouseDown(2, eng::Vec2(10, 10)); }

  eng::Scene scene_{"DevKeysTest"};
  // Built from `scene_`, so it has to be declared after it.
  eng::GameObject& tools_ = scene_.CreateGameObject("DevTools");
  std::unique_ptr<eng::PreferenceStore> previous_;
};

TEST_F(DevKeysTest, DErasesTheWholeStoreAfterALogLine) {
  tools_.AddComponent<GameTest>();
  eng::Prefs().SetInt("LevelNum", 4);
  eng::Prefs().SetString("Data", "{}");
  LogCapture log;
  Step(Key(eng::Key::A));
  EXPECT_TRUE(eng::Prefs().HasKey("LevelNum")) << "another key does nothing";
  Step(Key(eng::Key::D));
  EXPECT_FALSE(eng::Prefs().HasKey("LevelNum"));
  EXPECT_FALSE(eng::Prefs().HasKey("Data"));
  // Comparing the whole list also shows that the A key logged nothing and that D logged just once.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"DeleteAll:------------------------------------"}));
}

TEST_F(DevKeysTest, SpacePausesAndAResumesGameTime) {
  tools_.AddComponent<ScreenShot>();  // the screenshot flag off
  eng::Time& time = scene_.GetTime();
  Step(Key(eng::Key::Space));
  EXPECT_EQ(time.TimeScale(), 0.0f);
  // Taken after the frame that paused, so the next step has to add exactly nothing to it.
  const float paused = time.GameTime();
  Step();
  EXPECT_EQ(time.GameTime(), paused);
  Step(Key(eng::Key::A));
  EXPECT_EQ(time.TimeScale(), 1.0f);
}

TEST_F(DevKeysTest, MiddleButtonShootsOnlyWithTheFlag) {
  TempDir dir;
  eng::SetDataFolder(dir.path.string() + "/");
  tools_.AddComponent<ScreenShot>();
  Step(MiddleClick);
  // The flag is off by default and this test leaves it so; the click must not queue a picture.
  EXPECT_TRUE(scene_.GetSystem<eng::ScreenCapture>().Pending().empty());
}

TEST_F(DevKeysTest, ScreenshotNamesAndFolders) {
  // The name check itself: one good name, then one fault at a time.
  EXPECT_TRUE(IsShotFileName("1080x1920_01234567-89ab-cdef-0123-456789abcdef.png"));
  // In order: a first group one digit short, an upper-case digit, a digit too many, a plus in
  // place of a dash, another suffix and another screen size.
  for (const char* bad : {"1080x1920_0123456-89ab-cdef-0123-456789abcdef.png", "1080x1920_01234567-89ab-cdef-0123-456789abcdeF.png",
                          "1080x1920_01234567-89ab-cdef-0123-456789abcdef0.png", "1080x1920_01234567+89ab-cdef-0123-456789abcdef.png",
                          "1080x1920_01234567-89ab-cdef-0123-456789abcdef.jpg", "720x1280_01234567-89ab-cdef-0123-456789abcdef.png"})
    EXPECT_FALSE(IsShotFileName(bad)) << bad;
  TempDir dir;
  const std::string base = dir.path.string();
  // The first case puts the pictures beside the Assets folder, not in it. In the second the folder
  // is joined to the name as it stands, so its closing slash is needed.
  struct Case {
    std::string dataFolder, shotFolder;
  } cases[] = {
      {base + "/Assets", base + "/Tracklayer_Screenshot/1080x1920"},  // "/Assets" becomes "/"
      {base + "/data/", base + "/data/Tracklayer_Screenshot/1080x1920"},  // used as it stands
  };
  // The product name supplies the first half of the folder name Tracklayer_Screenshot.
  eng::SetProductName("Tracklayer");
  // Two shooters, so two screenshots fall in the same frame.
  const nlohmann::json shooter = {{"type", "ScreenShot"}, {"usingSingleScreenShot", true}};
  // The scene is loaded once, so the same two shooters serve both cases and only the data folder
  // changes between them.
  eng::LoadSceneJson(scene_, {{"objects", {{{"name", "Shots"}, {"components", {shooter, shooter}}}}}}, "shots.json");
  for (const Case& c : cases) {
    eng::SetDataFolder(c.dataFolder);
    LogCapture log;
    Step(MiddleClick);
    // Take has to empty the queue: the second case expects two pictures again, not four.
    const std::vector<std::string> shots = scene_.GetSystem<eng::ScreenCapture>().Take();
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(log.lines.size(), 2u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const std::filesystem::path shot(shots[i]);
      EXPECT_EQ(shot.parent_path().string(), c.shotFolder);
      EXPECT_TRUE(IsShotFileName(shot.filename().string())) << shot;
      // The log names the file without its folder, and its lines come in the same order as the
      // queued pictures.
      EXPECT_EQ(log.lines[i], "***Screenshot" + shot.filename().string() + "***");
    }
    // Size, folder and frame are the same for both, so only the UUID keeps one picture from
    // overwriting the other.
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_TRUE(std::filesystem::is_directory(c.shotFolder)) << "the folder is made, parents and all";
  }
}

TEST_F(DevKeysTest, AFolderThatCannotBeMadeIsReportedNotShot) {
  TempDir dir;
  const std::string file = dir.File("plain");
  std::ofstream(file) << "x";
  eng::SetDataFolder(file + "/");  // under a plain file: no folder can be made
  eng::SetProductName("Tracklayer");
  const nlohmann::json shooter = {{"type", "ScreenShot"}, {"usingSingleScreenShot", true}};
  eng::LoadSceneJson(scene_, {{"objects", {{{"name", "Shots"}, {"components", {shooter}}}}}}, "shots.json");
  LogCapture log;
  Step(MiddleClick);
  // A picture that has nowhere to go must not stay queued, or a later capture would still try to
  // write it.
  EXPECT_TRUE(scene_.GetSystem<eng::ScreenCapture>().Pending().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("screenshot: ")) << log.lines[0];
}

TEST_F(DevKeysTest, ShowTxtLogsWithItsPrefix) {
  LogCapture log;
  tools_.AddComponent<ScreenShot>()->ShowTxt("hello");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"t---->hello"}));
}

TEST_F(DevKeysTest, FrameRateLabel) {
  eng::GameObject& canvas = scene_.CreateGameObject("Label");
  auto* label = canvas.AddComponent<eng::Text>();
  auto* fps = tools_.AddComponent<FPS>();
  fps->fpsText = label;
  // The first frame writes at once; then every half second of real time,
  // as the average over the period, paused or not.
  Step({}, 0.02f);
  // One frame of 0.02 s gives 1 / 0.02 = 50.
  EXPECT_EQ(label->GetText(), "FPS: 50");
  scene_.GetTime().SetTimeScale(0.0f);
  // 19 frames of 0.025 s come to 0.475 s, just short of the half second.
  for (int i = 0; i < 19; ++i) Step({}, 0.025f);
  EXPECT_EQ(label->GetText(), "FPS: 50") << "not yet half a second";
  EXPECT_EQ(fps->FramesCount(), 19) << "counting while paused";
  Step({}, 0.025f);  // 0.5 s reached
  // 20 frames in 0.5 s give 40. The first frame of 0.02 s is not part of this period, since its
  // own label update started the count again.
  EXPECT_EQ(label->GetText(), "FPS: 40");
  EXPECT_EQ(fps->FramesCount(), 0);
}

TEST_F(DevKeysTest, FrameRateLabelIdleWithoutLabelOrSwitch) {
  eng::GameObject& canvas = scene_.CreateGameObject("Label");
  auto* label = canvas.AddComponent<eng::Text>();
  label->SetText("before");
  auto* off = tools_.AddComponent<FPS>();
  off->fpsText = label;
  off->isShowFPS = false;
  // The switch stays at its default, on, so the missing label is the one reason for this component
  // to do nothing.
  auto* unlabelled = tools_.AddComponent<FPS>();
  Step();
  EXPECT_EQ(label->GetText(), "before");
  // Both counters must stay at zero, so an idle component does not gather time that would spoil a
  // later average.
  for (const FPS* f : {off, unlabelled}) {
    EXPECT_EQ(f->FramesCount(), 0);
    EXPECT_EQ(f->AccumTime(), 0.0f);
  }
}

TEST_F(DevKeysTest, NamedCommandsRunByName) {
  auto* demo = tools_.AddComponent<ContextMemuDemo>();
  // Looked up by component type and command name. The result is a pointer to a callable, null when
  // there is no match, and it takes the component to run on.
  const ContextCommand* test = FindContextCommand("ContextMemuDemo", "Test");
  ASSERT_NE(test, nullptr);
  LogCapture log;
  (*test)(*demo);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Test"}));
  EXPECT_EQ(FindContextCommand("ContextMemuDemo", "test"), nullptr) << "names are exact";
  EXPECT_EQ(ContextCommandNames("FenceWall"), (std::vector<std::string>{"CreateFenceWall"}));
}

TEST_F(DevKeysTest, GTogglesGizmos) {
  // Set before the first step, so that frame is the one that carries the starting value over to
  // the scene's gizmos.
  tools_.AddComponent<GizmoToggle>()->gizmosOn = true;
  Step();
  eng::Gizmos& gizmos = scene_.GetSystem<eng::Gizmos>();
  EXPECT_TRUE(gizmos.Enabled());
  Step(Key(eng::Key::G));
  EXPECT_FALSE(gizmos.Enabled());
  Step(Key(eng::Key::G));
  EXPECT_TRUE(gizmos.Enabled());
}

// The main scene carries the shortcuts only in developer runs.
TEST(DevScene, OnlyDevRunsEraseWithD) {
  // The same steps run without and with developer tools, so the two rounds differ only in that
  // option.
  for (bool dev : {false, true}) {
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.devTools = dev;
    app::GameHost host(options);
    eng::Scene& scene = host.GetScene();
    EXPECT_EQ(scene.FindObjectOfType<GameTest>() != nullptr, dev);
    EXPECT_EQ(scene.FindObjectOfType<FPS>() != nullptr, dev);
    // One frame runs before the value is stored, so startup work is over and only the frame with
    // the D key can remove it.
    scene.Frame(1.0f / 60.0f);
    eng::Prefs().SetInt("LevelNum", 3);
    scene.GetInput().BeginFrame();
    scene.GetInput().KeyDown(eng::Key::D);
    scene.Frame(1.0f / 60.0f);
    // Without developer tools the value has to survive the key; with them it has to be gone.
    EXPECT_EQ(eng::Prefs().HasKey("LevelNum"), !dev) << "dev " << dev;
    if (dev) {
      EXPECT_TRUE(eng::log::Enabled()) << "developer runs keep the log";
    }
  }
}

}  // namespace
