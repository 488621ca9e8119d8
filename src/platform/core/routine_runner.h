#pragma once
// Runs the resumable routines of a scene on behalf of their components.

#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {

class Component;
class Time;

class RoutineRunner {
public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the first step at once; returns 0 when the routine ended in it.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  // Resumes every routine whose wait is over.
  void Tick(const Time& time);
  int RunningCount() const;

private:
  struct Entry {
    RoutineId id = 0;
    const Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle handle{};
  };
  // Resumes one entry; false when it has finished (and was destroyed).
  bool Resume(Entry& e);
  static bool Due(const RoutineWait& w, const Time& time);

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  std::vector<RoutineId> running_;  // routines whose step is executing (nested starts)
  bool IsRunning(RoutineId id) const;
};

}  // namespace eng
