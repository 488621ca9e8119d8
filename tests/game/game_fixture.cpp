// The headless game fixture's bodies (see game_fixture.h), compiled once for
// every test that drives the whole game.

#include "game_fixture.h"

// Runs the whole game without a window, one frame at a time, under a test's control. Boot builds
// the host and a loop over its scene; input queued through Feed reaches the scene just before the
// next frame, and the bot, if there is one, acts after it. The event and moment hooks log what
// happens with its frame number, and the lookup helpers read those logs back. Boot has to come
// before any helper that touches the scene, and TearDown undoes it, so one test can boot several
// times.
GameFixture::GameFixture() = default;
GameFixture::~GameFixture() = default;

// The hooks are set once the host exists, so nothing raised while it is being built is logged. One
// frame has already run when this returns.
void GameFixture::Boot(int level, const std::function<void()>& beforeFirstFrame, float frameSeconds) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.level = level;
  options.seed = 7;  // the draw of templates beyond the list repeats
  options.screenWidth = screenWidth_;
  options.screenHeight = screenHeight_;
  options.templatesOnDemand = templatesOnDemand_;
  events_.clear();
  moments_.clear();
  host_ = std::make_unique<app::GameHost>(options);
  loop_ = std::make_unique<eng::HeadlessLoop>(host_->GetScene(), frameSeconds);
  loop_->SetBeforeFrame([this](eng::Scene& scene) {
    std::vector<std::function<void(eng::Input&)>> due;
    // Swapping empties the queue first: a feed that queues another leaves it for the next frame
    // and does not change the vector being walked.
    due.swap(pending_);
    for (auto& feed : due) feed(scene.GetInput());
    if (bot_) bot_->BeforeFrame(scene);
  });
  EventCenter::SetTrace([this](const std::string& name) {
    events_.push_back({host_->GetScene().GetTime().FrameCount(), name});
  });
  Moments::SetListener([this](const std::string& kind, const std::string&, const std::string& value) {
    moments_.push_back({host_->GetScene().GetTime().FrameCount(), kind, value});
  });
  // The scene is built but no frame has run, so preferences or objects changed here are in place
  // for the first one.
  if (beforeFirstFrame) beforeFirstFrame();
  Step();
}

// The test framework calls this after every test too, so it may run twice in a row; the second
// time the pointers are already empty and nothing happens.
void GameFixture::TearDown() {
  // The hooks read host_, so they go first, and the loop goes before the host whose scene it was
  // built on.
  EventCenter::SetTrace({});
  Moments::SetListener({});
  loop_.reset();
  bot_.reset();
  host_.reset();
}

void GameFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) loop_->Step();
}

// Steps before it asks, so at least one frame passes even if the condition already holds.
bool GameFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    loop_->Step();
    if (done()) return true;
  }
  return false;
}

bool GameFixture::RunUntilState(GameStateEnum state, int maxFrames) {
  return RunUntil([this, state] { return Session().gameState == state; }, maxFrames);
}

void GameFixture::UseBot() { bot_ = std::make_unique<RouteBot>(); }
void GameFixture::DropBot() { bot_.reset(); }
int GameFixture::Frame() const { return host_->GetScene().GetTime().FrameCount(); }

void GameFixture::Feed(std::function<void(eng::Input&)> feed) { pending_.push_back(std::move(feed)); }

void GameFixture::Press(eng::Vec2 p) {
  pointer_ = p;
  Feed([p](eng::Input& in) { in.MouseDown(0, p); });
  Step();
}

void GameFixture::MoveTo(eng::Vec2 p) {
  pointer_ = p;
  Feed([p](eng::Input& in) { in.MouseMove(p); });
  Step();
}

void GameFixture::Release() {
  // The pointer goes up where the last Press or MoveTo left it.
  const eng::Vec2 p = pointer_;
  Feed([p](eng::Input& in) { in.MouseUp(0, p); });
  Step();
}

// Takes two frames, one for the press and one for the release.
void GameFixture::Tap(eng::Vec2 p) {
  Press(p);
  Release();
}

void GameFixture::Click(const eng::Button& button) { Tap(CenterOf(button)); }

void GameFixture::StartRun() {
  Tap(EmptySpot());
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(Session().gameState, GameStateEnum::Playing) << "the tap on empty screen did not start the run";
}

eng::Vec2 GameFixture::CenterOf(const eng::Component& element) const {
  const auto* rect = element.GetGameObject().GetComponent<eng::RectTransform>();
  EXPECT_NE(rect, nullptr) << element.GetGameObject().Name() << " has no rect transform";
  return rect ? eng::ui::ScreenRectOf(*rect).Center() : eng::Vec2(0.0f);
}

eng::Vec2 GameFixture::EmptySpot() const {
  // On a 540 by 960 screen this is (270, 595.2).
  return eng::Vec2(Scene().ScreenWidth() * 0.5f, Scene().ScreenHeight() * 0.62f);
}

bool GameFixture::OverUi(eng::Vec2 p) { return Scene().GetSystem<eng::EventSystem>().IsPointerOverUI(p); }

eng::Scene& GameFixture::Scene() const { return host_->GetScene(); }
CreateRail& GameFixture::Rails() const { return *Player().GetGameObject().GetComponent<CreateRail>(); }
float GameFixture::Gauge() const { return Ui().fillImage->FillAmount(); }
bool GameFixture::Shown(const eng::Ref<eng::Transform>& panel) const {
  return panel->GetGameObject().ActiveInHierarchy();
}

bool GameFixture::AnyFollowerPlaying() const {
  for (const auto& f : Player().splineControllers)
    if (f->Playing()) return true;
  return false;
}

bool GameFixture::AllFollowersPlaying() const {
  for (const auto& f : Player().splineControllers)
    if (!f->Playing()) return false;
  // An empty train counts as not playing, so a missing one cannot pass.
  return !Player().splineControllers.empty();
}

void GameFixture::PlaceCharacter(const eng::Vec3& p, float yaw) {
  eng::CharacterController& cc = *Player().Character();
  // The controller is off while the transform is written directly, so the jump is not a move of
  // its own.
  cc.SetEnabled(false);
  Player().GetTransform().SetPosition(p);
  Player().GetTransform().SetRotation(eng::math::Euler(0, yaw, 0));
  cc.SetEnabled(true);
}

eng::GameObject* GameFixture::LevelChild(const std::string& name) const {
  eng::Transform* t = Levels().CurrentLevel()->GetTransform().Find(name);
  return t ? &t->GetGameObject() : nullptr;
}

int GameFixture::CountEvents(const std::string& name) const {
  int n = 0;
  for (const auto& e : events_)
    if (e.name == name) ++n;
  return n;
}

int GameFixture::EventFrame(const std::string& name) const {
  for (const auto& e : events_)
    if (e.name == name) return e.frame;
  return -1;
}

// An empty value matches any value, and a moment on frame `from` itself counts.
int GameFixture::MomentFrame(const std::string& kind, const std::string& value, int from) const {
  for (const auto& m : moments_)
    if (m.kind == kind && (value.empty() || m.value == value) && m.frame >= from) return m.frame;
  return -1;
}
