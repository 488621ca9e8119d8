#pragma once
// The scene: owns every object, runs the frame and the lifecycle, and is the
// service locator for the systems that hook into the frame.
//
// One frame (Frame):
//   1. time advances (input has been fed before the call)
//   2. Start for components that have not started yet
//   3. zero or more fixed steps: every FixedUpdate, then each system's FixedStep
//   4. systems' EarlyUpdate (UI events), Start for components enabled since,
//      then every Update
//   5. resumable routines that are due
//   6. systems' AfterRoutines (tweens)
//   7. every LateUpdate, then systems' AfterLateUpdate (camera brain)
//   8. deferred destruction
// Drawing happens outside, after Frame returns.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/routine_runner.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"

namespace eng {

class RemapTable;

// An exception that escaped one step of a component (Update, a click
// handler, a routine, ...). The scene logs it and goes on with the frame.
struct StepError {
  int frame = 0;
  std::string object;     // path from the root, "Root/Child"
  std::string component;  // registered type name
  std::string step;       // "Update", "Click", ...
  std::string message;
};

class Scene {
public:
  explicit Scene(std::string name = "Main");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that static helpers (main camera, screen size) read: the last
  // constructed one still alive.
  static Scene* Active();
  static Scene& RequireActive();

  const std::string& Name() const { return name_; }

  // A new, active root object (or a child of parent).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deep copy of original's subtree named "<name>(Clone)"; references inside
  // the subtree point at the copies. Creation steps run at once when active.
  GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);

  // Deferred to the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // At once, for tools and teardown.
  void DestroyImmediate(GameObject& object);

  std::vector<GameObject*> RootObjects() const;
  // A root object by name, or a path "Root/Child/Grandchild".
  GameObject* Find(std::string_view path) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : RootObjects())
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : RootObjects())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Runs one whole frame of the given real duration.
  void Frame(float unscaledSeconds);

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  RoutineRunner& Routines() { return routines_; }

  // Screen size in pixels; the window sets it, headless runs keep the default.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  // The edges of the screen the system draws over (a notch, a status bar,
  // rounded corners), in pixels; screen canvases keep their elements inside
  // (canvas.h). None unless the window reports some.
  struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const Insets&) const = default;
  };
  const Insets& SafeAreaInsets() const { return safeArea_; }
  // Negative values count as none.
  void SetSafeAreaInsets(const Insets& insets);

  // Service locator: the system of type T, created on first use.
  template <class T>
  T& GetSystem() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systemOrder_.push_back(owned.get());
    systems_.emplace(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Runs one step of a component. An exception it throws is logged with the
  // object path and the component type and recorded; the caller goes on.
  template <class F>
  void RunStep(const Component& c, const char* step, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      NoteStepError(&c, step, e.what());
    } catch (...) {
      NoteStepError(&c, step, "unknown exception");
    }
  }
  void NoteStepError(const Component* c, const char* step, const std::string& message);
  // The first kMaxKeptStepErrors errors of the run, and how many there were.
  static constexpr size_t kMaxKeptStepErrors = 100;
  const std::vector<StepError>& StepErrors() const { return stepErrors_; }
  int StepErrorCount() const { return stepErrorCount_; }

  // Holder of loaded templates (an inactive root, so they get no callbacks).
  Transform& TemplateRoot();

  // Building a subtree in several calls (the scene loader): no lifecycle step
  // runs between BeginBuild and EndBuild; EndBuild then activates the given
  // roots in order, running Awake and OnEnable where they are active.
  void BeginBuild() { ++activationSuspended_; }
  void EndBuild(const std::vector<GameObject*>& roots);

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // Lifecycle steps for one component as its object's activation changes.
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c, bool stopRoutines = true);
  void Unregister(Component& c);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  bool IsTemplateRoot(const GameObject& go) const { return &go == templateRoot_; }
  GameObject& NewObject(std::string name, Transform* parent);
  GameObject& CopySubtree(GameObject& src, Transform* parent, RemapTable& remap,
                          std::vector<std::pair<Component*, Component*>>& pairs);
  void FlushDestroyed();
  void CompactLists();
  void RunFixedSteps(int steps);
  void RunStarts();

  std::string name_;
  Time time_;
  Input input_;
  RoutineRunner routines_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  Insets safeArea_;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;  // owner of every object
  std::vector<Transform*> roots_;                      // root order
  // Per-frame lists; null entries are removed at the end of the frame.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Ref<Component>> unstarted_;  // enabled, Start not yet run
  bool listsDirty_ = false;

  std::vector<Ref<GameObject>> destroyQueue_;  // deferred to the end of the frame
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  GameObject* templateRoot_ = nullptr;
  Scene* previousActive_ = nullptr;
  bool tearingDown_ = false;
  int activationSuspended_ = 0;  // >0 while a subtree is being built
  std::vector<StepError> stepErrors_;
  int stepErrorCount_ = 0;
};

}  // namespace eng
