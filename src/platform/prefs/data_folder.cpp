/*
 * Holds the product name and an optional folder override as process-wide state, and works out the
 * data folder from them on each call. The name has to be set before DataFolder() falls back to
 * SDL, which builds the path from it.
 */
#include "platform/prefs/data_folder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <stdexcept>

namespace eng {

namespace {
std::string& Product() {
  static std::string name;
  return name;
}
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetProductName(std::string name) { Product() = std::move(name); }

const std::string& ProductName() { return Product(); }

std::string DataFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  // Organisation and application are both the product, as for the preference store.
  char* folder = SDL_GetPrefPath(Product().c_str(), Product().c_str());
  if (!folder) throw std::runtime_error(std::string("no per-user data folder (") + SDL_GetError() + ")");
  std::string path(folder);
  // SDL allocated this string, so SDL frees it, once the copy is made.
  SDL_free(folder);
  return path;
}

void SetDataFolder(std::string folder) { FolderOverride() = std::move(folder); }

}  // namespace eng
