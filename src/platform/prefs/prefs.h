#pragma once
// The process-wide preference store: a plain service locator. The entry point
// opens a store (the --prefs file or DefaultPreferencePath()) and installs it
// with SetPrefs; game code then reaches it through Prefs(). Tests install an
// in-memory or temp-file store the same way and restore the previous one.

#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"

namespace eng {

// The installed store. Throws std::logic_error when none is installed, since
// silently keeping saves in memory would lose them.
PreferenceStore& Prefs();
bool HasPrefs();
// Installs `store` (may be null to uninstall) and hands back the previous one.
std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store);

// prefs.sqlite3 in SDL's per-user data folder whose organisation and
// application are both the product's name (data_folder.h; on Linux
// $XDG_DATA_HOME or ~/.local/share, then Tracklayer/Tracklayer/ for this
// game). SDL creates the folder. Throws PrefsError when there is no such
// folder or no product name has been set.
std::string DefaultPreferencePath();

}  // namespace eng
