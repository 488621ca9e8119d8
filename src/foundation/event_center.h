#pragma once
// The game's one-to-many notification bus: callbacks registered under an
// event name run synchronously, in registration order, when the name is raised.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/callback.h"
#include "foundation/singleton_manager.h"

// Entries are stored through this marker; each name is bound to one callback
// form by its first registration.
class IEventInfo {
public:
  virtual ~IEventInfo() = default;
};

template <class... Args>
class EventInfoOf : public IEventInfo {
public:
  std::vector<Callback<Args...>> actions;
};
using EventInfo = EventInfoOf<>;
template <class T>
using EventInfoT = EventInfoOf<T>;

class EventCenter : public SingletonManager<EventCenter> {
public:
  void Awake() override;
  void OnDestroy() override;

  void AddEventListener(const std::string& name, const Action& action) { Add<>(name, action); }
  template <class T>
  void AddEventListener(const std::string& name, const Callback<T>& action) {
    Add<T>(name, action);
  }
  void RemoveEventListener(const std::string& name, const Action& action) { Remove<>(name, action); }
  template <class T>
  void RemoveEventListener(const std::string& name, const Callback<T>& action) {
    Remove<T>(name, action);
  }
  void EventTrigger(const std::string& name) { Raise<>(name); }
  template <class T>
  void EventTrigger(const std::string& name, T info) {
    Raise<T>(name, info);
  }
  // Forgets every name and callback.
  void Clear();

  // Sees the name of every event raised, registered or not (reports, tools).
  using Trace = std::function<void(const std::string&)>;
  static void SetTrace(Trace trace) { trace_ = std::move(trace); }

private:
  template <class... Args>
  void Add(const std::string& name, const Callback<Args...>& action) {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) {
      auto info = std::make_unique<EventInfoOf<Args...>>();
      info->actions.push_back(action);
      eventDic.emplace(name, std::move(info));
      return;
    }
    if (auto* info = dynamic_cast<EventInfoOf<Args...>*>(it->second.get())) {
      info->actions.push_back(action);
      return;
    }
    WrongForm(name);
  }

  template <class... Args>
  void Remove(const std::string& name, const Callback<Args...>& action) {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) return;
    auto* info = dynamic_cast<EventInfoOf<Args...>*>(it->second.get());
    if (!info) return;
    // The most recently appended equal callback goes.
    for (auto a = info->actions.rbegin(); a != info->actions.rend(); ++a)
      if (*a == action) {
        info->actions.erase(std::next(a).base());
        return;
      }
  }

  template <class... Args>
  void Raise(const std::string& name, Args... args) {
    if (trace_) trace_(name);
    auto it = eventDic.find(name);
    if (it == eventDic.end()) {
      MissingName();
      return;
    }
    auto* info = dynamic_cast<EventInfoOf<Args...>*>(it->second.get());
    if (!info) {
      WrongForm(name);
      return;
    }
    // The list as it was when the raise began: changes affect later raises.
    const std::vector<Callback<Args...>> snapshot = info->actions;
    for (const auto& a : snapshot) a(args...);
  }

  static void MissingName();
  static void WrongForm(const std::string& name);

  std::map<std::string, std::unique_ptr<IEventInfo>> eventDic;
  static inline Trace trace_;
};
