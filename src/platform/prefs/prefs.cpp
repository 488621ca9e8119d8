#include "platform/prefs/prefs.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <stdexcept>

#include "platform/prefs/data_folder.h"

namespace eng {

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}
}  // namespace

PreferenceStore& Prefs() {
  if (!Installed()) throw std::logic_error("no preference store installed (call eng::SetPrefs first)");
  return *Installed();
}

bool HasPrefs() { return Installed() != nullptr; }

std::unique_ptr<PreferenceStore> SetPrefs(std::unique_ptr<PreferenceStore> store) {
  Installed().swap(store);
  return store;
}

std::string DefaultPreferencePath() {
  // Works without SDL_Init; the string is SDL's and must go back to SDL_free.
  const std::string& product = ProductName();
  if (product.empty()) throw PrefsError("preference store: no product name set for the per-user data folder");
  char* folder = SDL_GetPrefPath(product.c_str(), product.c_str());
  if (!folder) {
    throw PrefsError(std::string("preference store: no per-user data folder (") + SDL_GetError() + ")");
  }
  std::string path = std::string(folder) + "prefs.sqlite3";  // SDL ends the folder with a separator
  SDL_free(folder);
  return path;
}

}  // namespace eng
