/*
 * Runs coroutines on behalf of components, one step at a time. Start runs the first step at once;
 * Tick later resumes those whose wait is due, and both go through Resume, which destroys the frame
 * when the routine ends, fails or was stopped. An entry with an empty handle is dead and stays in
 * the list until Tick sweeps it out. The running_ stack holds the ids of routines in the middle of
 * a step, so Stop knows which frames it must not destroy yet.
 */
#include "platform/core/routine_runner.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace eng {

int RoutineClock::Frame() {
  Scene* s = Scene::Active();
  return s ? s->GetTime().FrameCount() : 0;
}
double RoutineClock::GameTime() {
  Scene* s = Scene::Active();
  return s ? s->GetTime().GameTime() : 0.0;
}
double RoutineClock::RealTime() {
  Scene* s = Scene::Active();
  return s ? s->GetTime().RealTime() : 0.0;
}

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

// Returns 0 when nothing is left to resume: the routine was refused, or it finished, failed or was
// stopped within its first step.
RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  // A routine started on an inactive object does not run (nothing would resume it).
  if (!owner.GetGameObject().ActiveInHierarchy()) return 0;
  Entry e;
  e.id = nextId_++;
  e.owner = &owner;
  e.ownerRef = &owner;
  // From here the entry owns the frame; on the early returns above, the Routine's destructor frees
  // it.
  e.handle = routine.Release();
  entries_.push_back(e);
  const RoutineId id = e.id;
  // The vector may grow while the routine runs: resume through the id.
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].id == id) {
      Entry copy = entries_[i];
      running_.push_back(id);
      const bool alive = Resume(copy);
      running_.pop_back();
      if (!alive) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
        if (it != entries_.end()) it->handle = {};
        return 0;
      }
      break;
    }
  return id;
}

// Takes a copy of the entry, because the step may start routines and reallocate entries_. The copy
// also keeps the handle when Stop clears the one in the list.
bool RoutineRunner::Resume(Entry& e) {
  e.handle.resume();
  // The routine may have been stopped from inside its own step.
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
  const bool stopped = it == entries_.end() || !it->handle;
  auto& promise = e.handle.promise();
  if (promise.error) {
    // Logged and recorded like any other failed step of the owner.
    const Component* owner = e.ownerRef.Get();
    std::string message = "unknown exception";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      message = ex.what();
    } catch (...) {
    }
    if (Scene* scene = owner ? &owner->GetScene() : Scene::Active()) scene->NoteStepError(owner, "routine", message);
    else log::Error("routine failed: " + message);
    e.handle.destroy();
    if (it != entries_.end()) it->handle = {};
    return false;
  }
  // The final suspend keeps a finished frame alive, so it has to be destroyed by hand.
  if (e.handle.done() || stopped) {
    e.handle.destroy();
    if (it != entries_.end()) it->handle = {};
    return false;
  }
  return true;
}

void RoutineRunner::Stop(RoutineId id) {
  for (Entry& e : entries_)
    if (e.id == id && e.handle) {
      if (IsRunning(id)) {
        // Destroying a coroutine that is not suspended is undefined behaviour, so only the handle
        // is cleared here.
        e.handle = {};  // destroyed by Resume once the step returns
      } else {
        e.handle.destroy();
        e.handle = {};
      }
    }
}

void RoutineRunner::StopAll(const Component& owner) {
  for (Entry& e : entries_)
    if (e.owner == &owner && e.handle) Stop(e.id);
}

bool RoutineRunner::Due(const RoutineWait& w, const Time& time) {
  // A wait made in frame 10 is due in frame 11 at the earliest, even for zero seconds or a
  // predicate that already holds.
  if (time.FrameCount() <= w.fromFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      // The small tolerance keeps rounding in the summed clock from costing an extra frame.
      return time.GameTime() + 1e-6 >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return time.RealTime() + 1e-6 >= w.until;
    case RoutineWait::Kind::Predicate:
      return !w.predicate || w.predicate();
  }
  return true;
}

void RoutineRunner::Tick(const Time& time) {
  // Routines started during this pass land beyond count; their first step has already run in
  // Start.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (!entries_[i].handle) continue;
    if (!entries_[i].ownerRef) {
      entries_[i].handle.destroy();
      entries_[i].handle = {};
      continue;
    }
    if (!Due(entries_[i].handle.promise().wait, time)) continue;
    Entry copy = entries_[i];
    running_.push_back(copy.id);
    Resume(copy);
    running_.pop_back();
  }
  // Dead entries go only after the loop, so the indexes above stay valid while steps stop
  // routines.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// Counts live routines, waiting ones included, unlike IsRunning, which asks about the current
// step.
int RoutineRunner::RunningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

}  // namespace eng
