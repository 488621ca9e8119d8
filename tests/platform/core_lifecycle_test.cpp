// The frame and lifecycle order of components, activation, destruction and
// handles, and copies of templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// One log shared by all recorders, so the order between different objects shows. It outlives each
// test, which is why the fixture clears it in SetUp.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// Records every step it receives as "name:Step".
class Recorder : public Component {
public:
  // The default label marks steps that ran before a test could set its own.
  std::string label = "r";
  Ref<GameObject> target;
  Ref<Recorder> peer;
  int value = 0;
  // Left out of Reflect on purpose for the copy test: Instantiate must leave it at its default.
  int runtimeOnly = 0;

  // The fields listed here are the ones Instantiate carries over; the Ref fields among them are
  // also remapped when they point inside the copied subtree.
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label).Field("target", &Recorder::target).Field("peer", &Recorder::peer).Field("value", &Recorder::value);
  }
  void Awake() override { Trace().push_back(label + ":Awake"); }
  void OnEnable() override { Trace().push_back(label + ":OnEnable"); }
  void Start() override { Trace().push_back(label + ":Start"); }
  void Update() override { Trace().push_back(label + ":Update"); }
  void LateUpdate() override { Trace().push_back(label + ":LateUpdate"); }
  void FixedUpdate() override { Trace().push_back(label + ":FixedUpdate"); }
  void OnDisable() override { Trace().push_back(label + ":OnDisable"); }
  void OnDestroy() override { Trace().push_back(label + ":OnDestroy"); }
};

// Spawns a Recorder on a new object during its first Update.
class Spawner : public Component {
public:
  void Update() override {
    if (done_) return;
    done_ = true;
    // Adding to an active object runs Awake and OnEnable inside AddComponent, before the label is
    // assigned, so those two are logged under "r".
    auto& go = GetScene().CreateGameObject("late");
    go.AddComponent<Recorder>()->label = "late";
  }

private:
  bool done_ = false;
};

struct Registered {
  Registered() {
    // The lookup first keeps the name from being added twice.
    if (!ComponentRegistry::Instance().Find("TestRecorder")) ComponentRegistry::Instance().Add<Recorder>("TestRecorder");
  }
};
// Constructed during static initialisation, so the type is registered before the tests run.
const Registered kRegistered;

class Lifecycle : public ::testing::Test {
protected:
  void SetUp() override { Trace().clear(); }
  // Hands over the log and empties it, so each expectation sees only the steps since the previous
  // Take.
  std::vector<std::string> Take() {
    auto t = Trace();
    Trace().clear();
    return t;
  }
  // The label is set after AddComponent returns. On an active object outside a build, Awake and
  // OnEnable have already been logged as "r" by then.
  Recorder* Add(GameObject& go, const std::string& label) {
    auto* r = go.AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

}  // namespace

TEST_F(Lifecycle, CallbackDetectionListsOnlyOverriddenSteps) {
  // Recorder also overrides Awake, Start and others, but the mask covers just the three steps
  // repeated by the frame loop.
  EXPECT_EQ(CallbacksOf<Recorder>(), kCallsUpdate | kCallsLateUpdate | kCallsFixedUpdate);
  EXPECT_EQ(CallbacksOf<Component>(), 0u);
  EXPECT_EQ(CallbacksOf<Spawner>(), kCallsUpdate);
}

TEST_F(Lifecycle, FrameOrderIsFixedUpdateStartUpdateLateUpdate) {
  Scene scene;
  auto& go = scene.CreateGameObject("a");
  // Label is set after Awake ran with the default label.
  Add(go, "a");
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  scene.Frame(0.02f);
  // Start comes ahead of the first FixedUpdate as well as the first Update. The 0.02 s frame is
  // long enough for one fixed step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  scene.Frame(0.01f);  // below the fixed step: no FixedUpdate this frame
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, EveryCreationStepOfABuildRunsBeforeAnyStart) {
  Scene scene;
  // Between BeginBuild and EndBuild the creation steps are held back, so both labels are in place
  // when Awake runs.
  scene.BeginBuild();
  auto& a = scene.CreateGameObject("a");
  auto& b = scene.CreateGameObject("b");
  auto* ra = a.AddComponent<Recorder>();
  ra->label = "a";
  auto* rb = b.AddComponent<Recorder>();
  rb->label = "b";
  EXPECT_TRUE(Take().empty());
  scene.EndBuild({&a, &b});
  // EndBuild finishes one object before the next: a gets both its steps before b gets Awake.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
  scene.Frame(0.0f);
  // Each step runs over all objects before the next step begins. A frame of zero length still runs
  // them, without a FixedUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentsCreatedDuringUpdateStartNextFrame) {
  Scene scene;
  scene.CreateGameObject("s").AddComponent<Spawner>();
  scene.Frame(0.0f);
  // The new recorder is created in the middle of the Update pass, so Start, Update and even this
  // frame's LateUpdate wait for the next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  scene.Frame(0.0f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoStepsUntilActivated) {
  Scene scene;
  auto& parent = scene.CreateGameObject("parent");
  auto& child = scene.CreateGameObject("child", &parent.GetTransform());
  parent.SetActive(false);
  // With the parent inactive, Awake is put off until the first activation, so it is logged with
  // the label "c".
  Add(child, "c");
  scene.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag stays set; only the parent's state makes it inactive in the hierarchy.
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
  parent.SetActive(true);
  // Awake runs once per component, so later activations bring only OnEnable.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnEnable"}));
  scene.Frame(0.0f);
  EXPECT_EQ(Take().front(), "c:Start");
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButKeepsObjectActive) {
  Scene scene;
  auto* r = Add(scene.CreateGameObject("a"), "a");
  Take();
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
  scene.Frame(0.0f);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  scene.Frame(0.0f);
  // The component was disabled before its first frame, so Start is still due and runs after it is
  // enabled again.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesExpire) {
  Scene scene;
  auto& go = scene.CreateGameObject("a");
  auto& child = scene.CreateGameObject("child", &go.GetTransform());
  auto* r = Add(go, "a");
  Add(child, "c");
  Ref<GameObject> handle = &go;
  Ref<Recorder> compHandle = r;
  Ref<Transform> childTransform = &child.GetTransform();
  scene.Frame(0.0f);
  Take();
  scene.Destroy(go);
  EXPECT_TRUE(handle);  // still there until the frame ends
  EXPECT_TRUE(Take().empty());
  scene.Frame(0.0f);
  // The frame also logs the updates of both objects, so only the last four entries are compared.
  const auto t = Take();
  // Both still updated this frame, then disabled before destroyed.
  const std::vector<std::string> tail(t.end() - 4, t.end());
  // The whole subtree is disabled before anything in it is destroyed, parent before child in both
  // passes.
  EXPECT_EQ(tail, (std::vector<std::string>{"a:OnDisable", "c:OnDisable", "a:OnDestroy", "c:OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(compHandle);
  EXPECT_FALSE(childTransform);
  // Using an expired handle throws instead of reaching a destroyed object.
  EXPECT_THROW(handle->Name(), NullReference);
  EXPECT_TRUE(scene.RootObjects().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Scene scene;
  auto& go = scene.CreateGameObject("a");
  auto* r = Add(go, "a");
  Ref<Recorder> h = r;
  scene.Destroy(*r);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);  // pending components are not found
  scene.Frame(0.0f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(go.Components().empty());
}

TEST_F(Lifecycle, InstantiateCopiesTheSubtreeAndRemapsInnerReferences) {
  Scene scene;
  auto& outside = scene.CreateGameObject("outside");
  // Objects under the template root are inactive, so the originals never log a step and every
  // entry below comes from the copy.
  auto& tmpl = scene.CreateGameObject("Tmpl", &scene.TemplateRoot());
  auto& inner = scene.CreateGameObject("Inner", &tmpl.GetTransform());
  inner.GetTransform().SetLocalPosition({1, 2, 3});
  inner.SetTag("Player");
  inner.SetLayer(8);
  auto* rootRec = Add(tmpl, "root");
  auto* innerRec = Add(inner, "inner");
  rootRec->target = &inner;        // inside: remapped
  rootRec->peer = innerRec;        // inside: remapped
  innerRec->target = &outside;     // outside: kept
  rootRec->value = 7;
  rootRec->runtimeOnly = 99;       // not an authored field: not copied
  EXPECT_TRUE(Take().empty());     // templates are inactive

  auto& copy = scene.Instantiate(tmpl);
  // Only the root of the copy gets the suffix; Inner keeps its name.
  EXPECT_EQ(copy.Name(), "Tmpl(Clone)");
  auto* copyRec = copy.GetComponent<Recorder>();
  GameObject& copyInner = copy.GetTransform().GetChild(0)->GetGameObject();
  ASSERT_NE(copyRec, rootRec);
  EXPECT_EQ(copyRec->target.Get(), &copyInner);
  EXPECT_EQ(copyRec->peer.Get(), copyInner.GetComponent<Recorder>());
  EXPECT_EQ(copyInner.GetComponent<Recorder>()->target.Get(), &outside);
  EXPECT_EQ(copyRec->value, 7);
  EXPECT_EQ(copyRec->runtimeOnly, 0);
  EXPECT_EQ(copyInner.Name(), "Inner");
  EXPECT_EQ(copyInner.Tag(), "Player");
  EXPECT_EQ(copyInner.Layer(), 8);
  EXPECT_EQ(copyInner.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  // Creation steps of the copy ran at once.
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "inner:Awake", "inner:OnEnable"}));
}

TEST_F(Lifecycle, SearchIsDepthFirstAndInactiveOnlyWhenAsked) {
  Scene scene;
  auto& root = scene.CreateGameObject("root");
  auto& a = scene.CreateGameObject("a", &root.GetTransform());
  auto& a1 = scene.CreateGameObject("a1", &a.GetTransform());
  auto& b = scene.CreateGameObject("b", &root.GetTransform());
  for (GameObject* go : {&root, &a, &a1, &b}) Add(*go, go->Name());
  a.SetActive(false);
  auto names = [](const std::vector<Recorder*>& v) {
    std::vector<std::string> out;
    for (auto* r : v) out.push_back(r->GetGameObject().Name());
    return out;
  };
  // Switching a off hides a1 too, although a1's own flag is still set.
  EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"root", "b"}));
  EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"root", "a", "a1", "b"}));
  EXPECT_EQ(root.GetTransform().Find("a/a1"), &a1.GetTransform());
  // A search from the scene starts its path with the root object's name, while one from a
  // transform leaves that transform's name out.
  EXPECT_EQ(scene.Find("root/b"), &b);
}

TEST_F(Lifecycle, SetParentKeepsOrResetsWorldPlacement) {
  Scene scene;
  auto& p = scene.CreateGameObject("p");
  p.GetTransform().SetPosition({10, 0, 0});
  p.GetTransform().SetEulerAngles({0, 90, 0});
  auto& c = scene.CreateGameObject("c");
  c.GetTransform().SetPosition({10, 0, 5});
  // Passing true keeps the world position, so the local one is recomputed: the world offset (0, 0,
  // 5) becomes (-5, 0, 0) under the parent's 90-degree yaw.
  c.GetTransform().SetParent(&p.GetTransform(), true);
  const Vec3 w = c.GetTransform().Position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.z, 5, 1e-4);
  EXPECT_NEAR(c.GetTransform().LocalPosition().x, -5, 1e-4);  // +z in world is -x locally after a 90 yaw
  // Passing false keeps the local values instead, so without a parent the local x of -5 becomes
  // the world x.
  c.GetTransform().SetParent(nullptr, false);
  EXPECT_NEAR(c.GetTransform().Position().x, -5, 1e-4);
  // A transform as its own parent would make a cycle in the hierarchy, so the call is refused.
  EXPECT_THROW(p.GetTransform().SetParent(&p.GetTransform()), std::invalid_argument);
}
