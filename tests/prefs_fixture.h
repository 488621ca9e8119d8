#pragma once
// Installs a fresh in-memory preference store for one test and restores the
// engine log switch, which the saved-data manager turns off.

#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

struct ScopedPrefs {
  std::unique_ptr<eng::PreferenceStore> previous;
  ScopedPrefs() : previous(eng::SetPrefs(eng::PreferenceStore::OpenInMemory())) {}
  ~ScopedPrefs() {
    eng::SetPrefs(std::move(previous));
    eng::log::SetEnabled(true);
  }
  eng::PreferenceStore& operator*() const { return eng::Prefs(); }
  eng::PreferenceStore* operator->() const { return &eng::Prefs(); }
};
