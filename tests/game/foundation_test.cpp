// Singletons, the service locator, the function-manager registry, the event center and Bezier paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"
#include "foundation/bezier.h"
#include "foundation/event_center.h"
#include "foundation/func_manager.h"
#include "foundation/name_code.h"
#include "foundation/service_locator.h"
#include "foundation/singleton_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// Drives the foundation classes with tiny components on bare scenes that each test builds for
// itself. Singletons, services and managers are looked up through static calls, so a test depends
// on earlier scenes having ended and emptied those slots. Time moves only when a test calls
// Scene::Frame, and a zero step processes removals without advancing game time. Listeners append
// to one shared list, which turns call order into something a test can compare.
class Boss : public SingletonManager<Boss> {};

// A service declared low, provided by a manager above, as the game's folders do.
class Horn {
public:
  virtual int Pitch() const = 0;

protected:
  // Protected and not virtual, so nobody can delete a provider through a Horn pointer; the scene
  // owns the component.
  ~Horn() = default;
};
class Trumpet : public SingletonManager<Trumpet>, public Horn {
public:
  void Awake() override {
    // Hands over a function instead of a pointer, so a lookup asks for the current instance and
    // gets null once that is gone.
    ServiceLocator<Horn>::Provide([]() -> Horn* { return Instance(); });
    // The override replaces the base Awake, so without this call the base's own step would be
    // skipped.
    SingletonManager<Trumpet>::Awake();
  }
  int Pitch() const override { return pitch; }
  int pitch = 440;
};
class SoundBox : public BaseFuncManager {};
class Saver : public BaseFuncManager {};

struct Registered {
  Registered() {
    auto& r = ComponentRegistry::Instance();
    // The lookup first keeps a name from being added twice.
    if (!r.Find("SoundBox")) r.Add<SoundBox>("SoundBox");
    if (!r.Find("Saver")) r.Add<Saver>("Saver");
  }
};
const Registered kRegistered;

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void Hear() { out->push_back(name); }
  // Removes itself while the raise is still running. It works only for a listener added under "e",
  // and it finds its entry by building an equal Action.
  void HearAndLeave() {
    out->push_back(name);
    EventCenter::Instance()->RemoveEventListener("e", Action(this, &Listener::HearAndLeave));
  }
};

// Compared whole with the captured line, so the escaped bytes at the end have to match too.
const char* kMissing = "The Dictionary does not have this EventName\xEF\xBC\x81\xEF\xBC\x81\xEF\xBC\x81";

}  // namespace

TEST(Singleton, SlotFollowsTheComponentsLife) {
  EXPECT_FALSE(Boss::IsInitialized());
  Scene scene;
  auto& go = scene.CreateGameObject("boss");
  auto* boss = go.AddComponent<Boss>();
  // No frame has run yet: adding the component is enough to fill the slot.
  EXPECT_EQ(Boss::Instance(), boss);
  // A second one is turned away; the first stays registered.
  auto& other = scene.CreateGameObject("other");
  other.AddComponent<Boss>();
  scene.Frame(0.0f);
  EXPECT_EQ(Boss::Instance(), boss);
  EXPECT_EQ(other.GetComponent<Boss>(), nullptr);
  // Destroying the object whose component was turned away must not empty the slot the first one
  // holds.
  scene.Destroy(other);
  scene.Frame(0.0f);
  EXPECT_EQ(Boss::Instance(), boss);
  scene.Destroy(go);
  scene.Frame(0.0f);
  EXPECT_FALSE(Boss::IsInitialized());
  EXPECT_EQ(Boss::Instance(), nullptr);
}

TEST(ServiceLocator, TheServiceIsTheLiveProviderAndNoneWithout) {
  EXPECT_EQ(ServiceLocator<Horn>::Find(), nullptr);
  EXPECT_THROW(ServiceLocator<Horn>::Get("trumpet"), NullReference);
  {
    // The inner block ends this scene before the next one is created, so the later Trumpet meets
    // an empty slot.
    Scene scene;
    auto& go = scene.CreateGameObject("trumpet");
    Trumpet* first = go.AddComponent<Trumpet>();
    EXPECT_EQ(ServiceLocator<Horn>::Find(), static_cast<Horn*>(first));
    // A second provider is turned away; the service stays the first.
    scene.CreateGameObject("other").AddComponent<Trumpet>()->pitch = 220;
    scene.Frame(0.0f);
    // The pitch tells the providers apart: 440 is the first one's default, 220 would mean the
    // second had taken over.
    EXPECT_EQ(ServiceLocator<Horn>::Get("trumpet").Pitch(), 440);
    scene.Destroy(go);
    scene.Frame(0.0f);
    // Gone with its provider, not left pointing at it.
    EXPECT_EQ(ServiceLocator<Horn>::Find(), nullptr);
    // Written out instead of EXPECT_THROW because the message is checked as well: it must contain
    // the name passed to Get.
    try {
      ServiceLocator<Horn>::Get("trumpet");
      ADD_FAILURE() << "no provider, yet Get returned";
    } catch (const NullReference& e) {
      EXPECT_NE(std::string(e.what()).find("trumpet"), std::string::npos) << e.what();
    }
  }
  // The next scene's provider is found.
  Scene next;
  Trumpet* later = next.CreateGameObject("trumpet").AddComponent<Trumpet>();
  later->pitch = 330;
  EXPECT_EQ(ServiceLocator<Horn>::Get("trumpet").Pitch(), 330);
}

TEST(FuncManagerRegistry, CollectsManagersBelowItIncludingInactiveOnes) {
  Scene scene;
  scene.BeginBuild();
  auto& root = scene.CreateGameObject("Managers");
  // The registry is added before its children exist, so it can only collect them later, once the
  // hierarchy is there.
  auto* registry = root.AddComponent<FuncManager>();
  auto& hidden = scene.CreateGameObject("Audio", &root.GetTransform());
  // Switched off before SoundBox is added, so that component is never active in this test.
  hidden.SetActive(false);
  auto* sound = hidden.AddComponent<SoundBox>();
  scene.EndBuild({&root});
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(FuncManager::GetManager<SoundBox>(), sound);
  // Saver is a known component type, but no object here carries one.
  EXPECT_THROW(FuncManager::GetManager<Saver>(), std::out_of_range);
}

TEST(FuncManagerRegistry, ASecondManagerOfOneClassIsNotRegistered) {
  LogCapture log;
  Scene scene;
  scene.BeginBuild();
  auto& root = scene.CreateGameObject("Managers");
  root.AddComponent<FuncManager>();
  // Creation order matters: this SoundBox must precede the duplicate, and the Saver must follow
  // it.
  auto* first = scene.CreateGameObject("a", &root.GetTransform()).AddComponent<SoundBox>();
  scene.CreateGameObject("b", &root.GetTransform()).AddComponent<SoundBox>();
  scene.CreateGameObject("c", &root.GetTransform()).AddComponent<Saver>();
  scene.EndBuild({&root});
  EXPECT_EQ(FuncManager::GetManager<SoundBox>(), first);
  EXPECT_THROW(FuncManager::GetManager<Saver>(), std::out_of_range);  // after the duplicate: left out
  ASSERT_FALSE(log.lines.empty());
}

class Events : public ::testing::Test {
protected:
  Scene scene;
  EventCenter* center = nullptr;
  // Declared before the listeners that point to it, so it is destroyed after them.
  std::vector<std::string> heard;
  Listener a{&heard, "A"}, b{&heard, "B"};
  void SetUp() override { center = scene.CreateGameObject("events").AddComponent<EventCenter>(); }
};

TEST_F(Events, RaisingAnUnknownNameLogsAndCallsNothing) {
  LogCapture log;
  center->EventTrigger(NameCode::GameFinishEvent);
  EXPECT_EQ(log.lines, (std::vector<std::string>{kMissing}));
}

TEST_F(Events, OrderDuplicatesAndRemovalByReceiverAndOperation) {
  center->AddEventListener("e", Action(&a, &Listener::Hear));
  center->AddEventListener("e", Action(&b, &Listener::Hear));
  center->AddEventListener("e", Action(&a, &Listener::Hear));
  center->EventTrigger("e");
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "A"}));
  heard.clear();
  // The last matching entry goes, not the first: A, B, A becomes A, B, while dropping the first
  // would leave B, A.
  center->RemoveEventListener("e", Action(&a, &Listener::Hear));  // a fresh, equal callback
  center->EventTrigger("e");
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Events, RemovalsThatMatchNothingAreSilentAndEmptyNamesStaySilent) {
  LogCapture log;
  center->AddEventListener("e", Action(&a, &Listener::Hear));
  center->RemoveEventListener("e", Action(&b, &Listener::Hear));
  center->RemoveEventListener("never", Action(&a, &Listener::Hear));
  // This takes the last listener away but the name stays known, so the raise below logs nothing,
  // unlike one for a name never added.
  center->RemoveEventListener("e", Action(&a, &Listener::Hear));
  center->EventTrigger("e");
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Events, ChangesDuringARaiseAffectOnlyLaterRaises) {
  Listener leaver{&heard, "L"};
  center->AddEventListener("e", Action(&leaver, &Listener::HearAndLeave));
  center->AddEventListener("e", Action(&a, &Listener::Hear));
  // The first raise gives L, A: the removal in the middle must not make it skip A. The second
  // gives only A.
  center->EventTrigger("e");
  center->EventTrigger("e");
  EXPECT_EQ(heard, (std::vector<std::string>{"L", "A", "A"}));
}

TEST_F(Events, OneArgumentFormAndClear) {
  int got = 0;
  center->AddEventListener<int>("n", Callback<int>(std::function<void(int)>([&](int v) { got = v; })));
  center->EventTrigger<int>("n", 42);
  EXPECT_EQ(got, 42);
  LogCapture log;
  // Clear forgets the names too, so the next raise reports a missing name instead of staying
  // silent.
  center->Clear();
  center->EventTrigger<int>("n", 1);
  EXPECT_EQ(got, 42);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Clear EventCenter", kMissing}));
}

TEST_F(Events, ATeardownClearsTheCenter) {
  LogCapture log;
  // Nobody calls Clear here; the log line has to come from the component's own teardown.
  scene.Destroy(center->GetGameObject());
  scene.Frame(0.0f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Clear EventCenter"}));
  EXPECT_EQ(EventCenter::Instance(), nullptr);
}

TEST(BezierPath, FifteenPointsFromTheFirstStepToTheEnd) {
  // With the control point halfway, x = 2t(1-t)*5 + t*t*10 = 10t, so equal steps in t give equal
  // steps in x. The first point is at t = 1/15, x = 0.667; the start itself is not in the path.
  const Vec3 s(0, 0, 0), c(5, 0, 0), e(10, 0, 0);
  const auto path = Bezier::Bezier2Path(s, c, e);
  ASSERT_EQ(path.size(), 15u);
  for (size_t k = 0; k < path.size(); ++k) EXPECT_NEAR(path[k].x, 10.0f * float(k + 1) / 15.0f, 1e-5);
  EXPECT_EQ(path.back(), e);
  const auto arc = Bezier::Bezier2Path(s, Vec3(5, 4, 0), e);
  // The height is 2t(1-t)*4, which at t = 1/15 is about 0.498.
  EXPECT_NEAR(arc[0].y, 2 * (1.0f / 15) * (14.0f / 15) * 4, 1e-6);
  // Equal to the shared point up to float rounding of the weights.
  for (const Vec3& p : Bezier::Bezier3Path(Vec3(1), Vec3(1), Vec3(1), Vec3(1))) EXPECT_TRUE(math::Approximately(p, Vec3(1)));
  for (const Vec3& p : Bezier::Bezier2Path(Vec3(3), Vec3(3), Vec3(3))) EXPECT_TRUE(math::Approximately(p, Vec3(3)));
}

TEST(NameTable, StoredKeysKeepTheirExactSpelling) {
  // Values are pinned as they are, odd spellings included, since a changed key would no longer
  // find what was stored under the old one.
  EXPECT_STREQ(NameCode::PreleveNo, "leveNo");
  EXPECT_STREQ(NameCode::PreSound, "sound");
  EXPECT_STREQ(NameCode::PreVibrator, "vibrator");
  // Here the value keeps the "Pre" that the neighbouring keys drop.
  EXPECT_STREQ(NameCode::PreRailCountGrade, "PreRailCountGrade");
  EXPECT_STREQ(NameCode::PreSpeedGrade, "SpeedGrade");
  EXPECT_STREQ(NameCode::PreCapacityGrade, "CapacityGrade");
  EXPECT_EQ(NameCode::LayerUI, 5);
}

namespace {
class Delayer : public BaseBehaviour {};
}  // namespace

TEST(DelayHelpers, TweenForDelayRunsPerLoopOnGameTime) {
  // Thirty frames of 0.1 s make 3 s, room for six delays of 0.5 s. A count of -1 keeps repeating
  // and uses all six, while 0 still runs once.
  struct Case {
    int loops;
    int expectedAfter3s;
  } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-1, 6}};
  for (const auto& c : cases) {
    Scene scene;
    auto* d = scene.CreateGameObject("d").AddComponent<Delayer>();
    std::vector<int> frames;
    d->TweenForDelay(0.5f, c.loops, [&] { frames.push_back(scene.GetTime().FrameCount()); });
    for (int i = 0; i < 30; ++i) scene.Frame(0.1f);
    EXPECT_EQ(static_cast<int>(frames.size()), c.expectedAfter3s) << "loops " << c.loops;
    if (c.loops == 3) {
      // 0.5 s is five frames of 0.1 s, so the callback runs at the end of each loop, not at its
      // start.
      EXPECT_EQ(frames, (std::vector<int>{5, 10, 15}));
    }
  }
}

TEST(DelayHelpers, DelayToInvokeWaitsScaledTime) {
  Scene scene;
  auto* d = scene.CreateGameObject("d").AddComponent<Delayer>();
  int runs = 0;
  // DelayToInvoke only makes the routine; it has to be started on a component to run.
  d->StartCoroutine(BaseBehaviour::DelayToInvoke([&] { ++runs; }, 2.0f));
  // 19 frames reach 1.9 s, just short of the delay; the 20th completes 2.0 s.
  for (int i = 0; i < 19; ++i) scene.Frame(0.1f);
  EXPECT_EQ(runs, 0);
  scene.Frame(0.1f);
  EXPECT_EQ(runs, 1);
  scene.GetTime().SetTimeScale(0.0f);
  d->StartCoroutine(BaseBehaviour::DelayToInvoke([&] { ++runs; }, 2.0f));
  // Ten seconds of frames pass, five times the delay, but at time scale 0 none of it counts.
  for (int i = 0; i < 100; ++i) scene.Frame(0.1f);
  EXPECT_EQ(runs, 1);
}
