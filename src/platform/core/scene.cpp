/*
 * Owns the object tree and drives components from creation through each frame to destruction.
 * NewObject only links an object into the tree; activation is a separate step, in which
 * ActivateComponent runs Awake and OnEnable and enters the component in the update lists. Frame
 * walks those lists by index, because a step may append to them, and removal only nulls an entry
 * until CompactLists runs at the end of the frame. Destroy queues its target, and FlushDestroyed
 * frees it after the last step, so pointers taken earlier in the frame stay usable until then.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/load_context.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace eng {

namespace {
Scene* gActive = nullptr;

// Nulls matching entries instead of erasing them, so an index loop already walking the list
// neither skips nor repeats a neighbour.
template <class List>
void Erase(List& list, const Component* c) {
  for (auto& e : list)
    if (e == c) e = nullptr;
}
}  // namespace

// Remembers the scene that was active before, so the destructor can hand the role back.
Scene::Scene(std::string name) : name_(std::move(name)), previousActive_(gActive) { gActive = this; }

Scene::~Scene() {
  tearingDown_ = true;
  // Objects go first: their OnDestroy steps may still talk to the systems.
  while (!roots_.empty()) DestroyNow(roots_.back()->GetGameObject());
  objects_.clear();
  // These are plain pointers into systems_, so they are dropped before their owners.
  systemOrder_.clear();
  systems_.clear();
  if (gActive == this) gActive = previousActive_;
}

Scene* Scene::Active() { return gActive; }

Scene& Scene::RequireActive() {
  if (!gActive) throw NullReference("no active scene");
  return *gActive;
}

void Scene::SetScreenSize(int width, int height) {
  // At least one pixel each way, so a width to height ratio never divides by zero.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Scene::SetSafeAreaInsets(const Insets& insets) {
  safeArea_ = {std::max(0.0f, insets.left), std::max(0.0f, insets.bottom), std::max(0.0f, insets.right),
               std::max(0.0f, insets.top)};
}

// Links a new object into the tree without activating it; callers set its fields first and refresh
// activation afterwards. The reference is taken before the owning pointer moves into the map and
// stays valid, since the object itself does not move.
GameObject& Scene::NewObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  objects_.emplace(&go, std::move(owned));
  if (parent) {
    go.transform_.parent_ = parent;
    parent->children_.push_back(&go.transform_);
  } else {
    roots_.push_back(&go.transform_);
  }
  return go;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  GameObject& go = NewObject(std::move(name), parent);
  go.RefreshActivation();
  return go;
}

Transform& Scene::TemplateRoot() {
  if (!templateRoot_) {
    // Uses NewObject rather than CreateGameObject so that activeSelf_ is already false before
    // anything could activate the holder.
    templateRoot_ = &NewObject("Templates", nullptr);
    templateRoot_->activeSelf_ = false;
  }
  return templateRoot_->GetTransform();
}

// Leaves out the template holder, which also keeps templates out of the FindObjectsOfType searches
// built on this list.
std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_)
    if (&t->GetGameObject() != templateRoot_) out.push_back(&t->GetGameObject());
  return out;
}

// Splits off the first name and leaves the rest to Transform::Find: "A/B/C" looks for a root "A",
// then "B/C" below it. When several roots share the name, the next one is tried if the rest does
// not match. "A/" leaves an empty rest and yields the root itself.
GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Transform* t : roots_) {
    if (t->GetGameObject().Name() != rootName || &t->GetGameObject() == templateRoot_) continue;
    if (slash == std::string_view::npos) return &t->GetGameObject();
    if (Transform* found = t->Find(path.substr(slash + 1))) return &found->GetGameObject();
  }
  return nullptr;
}

// Builds nest: only the call that brings the counter back to zero ends the suspension. Null roots
// are skipped.
void Scene::EndBuild(const std::vector<GameObject*>& roots) {
  if (activationSuspended_ > 0) --activationSuspended_;
  for (GameObject* go : roots)
    if (go) go->RefreshActivation();
}

// ---------------------------------------------------------------- lifecycle

void Scene::ActivateComponent(Component& c) {
  if (c.destroyPending_) return;
  if (!c.awoken_) {
    // Set before the call, so a nested activation from inside Awake cannot run Awake twice. List
    // entry happens here once per component, which makes awake order the update order.
    c.awoken_ = true;
    if (c.callbacks_ & kCallsUpdate) updaters_.push_back(&c);
    if (c.callbacks_ & kCallsLateUpdate) lateUpdaters_.push_back(&c);
    if (c.callbacks_ & kCallsFixedUpdate) fixedUpdaters_.push_back(&c);
    c.Awake();
    // A component destroyed by its own Awake (a rejected singleton) gets no further step.
    if (c.destroyPending_) return;
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->ActiveInHierarchy()) {
    // Pairs OnEnable with OnDisable: DeactivateComponent calls OnDisable only while this is set,
    // then clears it.
    c.enabledCalled_ = true;
    if (!c.started_) unstarted_.emplace_back(&c);
    c.OnEnable();
  }
}

// The component stays in the update lists while disabled; the frame loops skip it because
// enabledCalled_ is false.
void Scene::DeactivateComponent(Component& c, bool stopRoutines) {
  if (stopRoutines) routines_.StopAll(c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

// Only the raw pointer lists need this. unstarted_ and the destroy queues hold Refs, which are
// checked for null when read.
void Scene::Unregister(Component& c) {
  Erase(updaters_, &c);
  Erase(lateUpdaters_, &c);
  Erase(fixedUpdaters_, &c);
  listsDirty_ = true;
}

// ---------------------------------------------------------------- copies

GameObject& Scene::CopySubtree(GameObject& src, Transform* parent, RemapTable& remap,
                               std::vector<std::pair<Component*, Component*>>& pairs) {
  // The parent is copied before its children, so each child copy has a transform to hang from.
  // Local fields are written directly, and no lifecycle step may run yet, as component fields are
  // still at their defaults.
  GameObject& dst = NewObject(src.Name(), parent);
  dst.tag_ = src.tag_;
  dst.layer_ = src.layer_;
  dst.activeSelf_ = src.activeSelf_;
  dst.transform_.localPosition_ = src.transform_.localPosition_;
  dst.transform_.localRotation_ = src.transform_.localRotation_;
  dst.transform_.localScale_ = src.transform_.localScale_;
  remap.Add(&src, &dst);
  for (const auto& c : src.components_) {
    // A component already waiting for destruction is left out of the copy.
    if (c->destroyPending_) continue;
    const Component& component = *c;  // typeid of a plain reference: clang warns on *c
    const TypeInfo* info = ComponentRegistry::Instance().Find(std::type_index(typeid(component)));
    if (!info)
      throw std::logic_error("cannot copy \"" + src.Name() + "\": component type " + typeid(component).name() +
                             " is not registered");
    std::unique_ptr<Component> copy = info->create();
    copy->enabled_ = c->enabled_;
    Component* raw = copy.get();
    dst.Attach(std::move(copy), info->callbacks);
    remap.Add(c.get(), raw);
    pairs.emplace_back(c.get(), raw);
  }
  for (Transform* child : src.transform_.children_) CopySubtree(child->GetGameObject(), &dst.transform_, remap, pairs);
  return dst;
}

// Works in two passes. The first creates every object and component and records old to new in
// remap; the second copies the fields. A field may refer to something later in the subtree, so its
// copy has to exist before any field is translated.
GameObject& Scene::Instantiate(GameObject& original, Transform* parent) {
  RemapTable remap;
  std::vector<std::pair<Component*, Component*>> pairs;
  BeginBuild();
  GameObject* root = nullptr;
  try {
    root = &CopySubtree(original, parent, remap, pairs);
    for (auto& [src, dst] : pairs) {
      // Not null here: CopySubtree has already thrown for an unregistered type.
      const TypeInfo* info = ComponentRegistry::Instance().Find(std::type_index(typeid(*src)));
      for (const FieldInfo& f : info->fields) f.Copy(*src, *dst, remap);
    }
  } catch (...) {
    if (root) DestroyNow(*root);
    --activationSuspended_;
    throw;
  }
  // Named before EndBuild, so Awake sees the final name.
  root->SetName(original.Name() + "(Clone)");
  root->transform_.Invalidate();
  EndBuild({root});
  return *root;
}

GameObject& Scene::Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  // Placed before activation, so Awake already sees the final placement.
  BeginBuild();
  GameObject* copy = nullptr;
  try {
    copy = &Instantiate(original, parent);
  } catch (...) {
    // The inner call has already taken back its own count, so only the one added here is undone.
    --activationSuspended_;
    throw;
  }
  // World values, even when a parent is given.
  copy->GetTransform().SetPositionAndRotation(position, rotation);
  EndBuild({copy});
  return *copy;
}

// ---------------------------------------------------------------- destruction

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  // Queued as a Ref, so an entry whose component goes away earlier, for instance with its object,
  // resolves to null and is skipped.
  componentDestroyQueue_.emplace_back(&component);
  component.destroyPending_ = true;
}

void Scene::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Scene::DestroyComponentNow(Component& c) {
  DeactivateComponent(c);
  if (c.awoken_) c.OnDestroy();
  // Stops routines a second time, as OnDestroy may have started new ones after DeactivateComponent
  // stopped the earlier ones.
  routines_.StopAll(c);
  Unregister(c);
  auto& list = c.owner_->components_;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  // Frees the component; c must not be used after this.
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject& object) {
  // Disable steps for the whole subtree first, then destruction steps.
  std::vector<GameObject*> subtree;
  object.Walk(true, [&](GameObject& go) {
    subtree.push_back(&go);
    return true;
  });
  for (GameObject* go : subtree) {
    // Marked before the disable steps, so ActivateComponent refuses any component whose own mark
    // is set, and a later Destroy of this object does nothing.
    go->destroyPending_ = true;
    go->activeInHierarchy_ = false;
    for (auto& c : go->components_) DeactivateComponent(*c);
  }
  for (GameObject* go : subtree)
    for (auto& c : go->components_) {
      c->destroyPending_ = true;
      if (c->awoken_) c->OnDestroy();
      routines_.StopAll(*c);
      Unregister(*c);
    }
  object.transform_.DetachFromParent();
  // Children before parents, so no transform points at a freed parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    if (*it == templateRoot_) templateRoot_ = nullptr;
    objects_.erase(*it);
  }
}

void Scene::FlushDestroyed() {
  // Destroy steps may queue more destruction: drain until empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is moved out first, so steps that call Destroy fill a fresh queue instead of the
    // one being walked. Components go before objects in each round.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (GameObject* go = ref.Get()) DestroyNow(*go);
  }
}

void Scene::CompactLists() {
  if (!listsDirty_) return;
  auto compact = [](std::vector<Component*>& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); };
  compact(updaters_);
  compact(lateUpdaters_);
  compact(fixedUpdaters_);
  listsDirty_ = false;
}

// ---------------------------------------------------------------- step errors

namespace {
// Prepends each ancestor's name, giving "Root/Child" for a child of a root.
std::string ObjectPath(const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
  return path;
}
}  // namespace

// Accepts a null component, leaving object and component empty. Every error is logged and counted,
// but only the first 100 are kept: after 250 failures StepErrors holds 100 and StepErrorCount
// returns 250.
void Scene::NoteStepError(const Component* c, const char* step, const std::string& message) {
  StepError e;
  e.frame = time_.FrameCount();
  e.object = c ? ObjectPath(c->GetGameObject()) : "";
  e.component = c ? c->TypeName() : "";
  e.step = step;
  e.message = message;
  log::Error(e.step + " of " + e.component + " on \"" + e.object + "\" failed: " + e.message);
  ++stepErrorCount_;
  if (stepErrors_.size() < kMaxKeptStepErrors) stepErrors_.push_back(std::move(e));
}

// ---------------------------------------------------------------- frame

void Scene::RunFixedSteps(int steps) {
  for (int s = 0; s < steps; ++s) {
    // Makes Time::DeltaTime return the fixed 0.02 s while these steps run.
    time_.SetInFixedStep(true);
    // The size is read again each round, since a step may create components. One added here is
    // passed over until RunStarts has started it.
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i)
      if (Component* c = fixedUpdaters_[i]; c && c->enabledCalled_ && c->started_)
        RunStep(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(*this, Time::kFixedDeltaTime);
    time_.SetInFixedStep(false);
  }
}

void Scene::RunStarts() {
  // Components enabled by another Start join the same pass.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i].Get();
    if (!c || c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
    // Set before the call, so a Start that throws is not retried. It also covers a component
    // queued twice by being enabled, disabled and enabled again: the second entry is skipped.
    c->started_ = true;
    RunStep(*c, "Start", [c] { c->Start(); });
  }
  // Disabled components are dropped too; ActivateComponent queues them again when they are next
  // enabled.
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                  [](const Ref<Component>& r) { return !r || r->started_ || !r->enabledCalled_; }),
                   unstarted_.end());
}

void Scene::Frame(float unscaledSeconds) {
  gActive = this;
  // With an empty accumulator and time scale 1, a 0.05 s frame gives two fixed steps and carries
  // 0.01 s over; a short frame may give none.
  const int steps = time_.BeginFrame(unscaledSeconds);
  // Start runs before a component's first FixedUpdate or Update.
  RunStarts();
  RunFixedSteps(steps);

  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EarlyUpdate(*this);

  // Catches components enabled by the fixed steps or by EarlyUpdate, so they get their first
  // Update in this frame.
  RunStarts();

  for (size_t i = 0; i < updaters_.size(); ++i)
    if (Component* c = updaters_[i]; c && c->enabledCalled_ && c->started_) RunStep(*c, "Update", [c] { c->Update(); });

  routines_.Tick(time_);
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->AfterRoutines(*this);

  for (size_t i = 0; i < lateUpdaters_.size(); ++i)
    if (Component* c = lateUpdaters_[i]; c && c->enabledCalled_ && c->started_)
      RunStep(*c, "LateUpdate", [c] { c->LateUpdate(); });
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->AfterLateUpdate(*this);

  FlushDestroyed();
  // Runs after the flush, which is what nulls entries, and outside the list loops above, whose
  // indices it would shift.
  CompactLists();
}

}  // namespace eng
