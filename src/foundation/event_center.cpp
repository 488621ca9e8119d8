/*
 * Ties the listener table to the singleton's life: it is emptied when Register succeeds in Awake
 * and again on destruction.
 */
#include "foundation/event_center.h"

#include "platform/core/log.h"

void EventCenter::Awake() {
  if (!Register()) return;
  eventDic.clear();
}

void EventCenter::OnDestroy() {
  SingletonManager<EventCenter>::OnDestroy();
  Clear();
}

void EventCenter::Clear() {
  eventDic.clear();
  eng::log::Info("Clear EventCenter");
}

void EventCenter::MissingName() { eng::log::Info("The Dictionary does not have this EventName\xEF\xBC\x81\xEF\xBC\x81\xEF\xBC\x81"); }

// Reached from both Add and Raise; the mismatched callback is neither stored nor run.
void EventCenter::WrongForm(const std::string& name) {
  eng::log::Error("EventCenter: the event " + name + " is registered with another callback form");
}
