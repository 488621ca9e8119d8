#pragma once
// A field naming a template by file ({"asset": "levels/x.json"}), which the
// loader either loads with the document, as a Ref<GameObject> would be, or,
// where the scene loads its templates on demand (a browser's start, where
// every template read before the first picture delays it), keeps by name
// and loads the first time Get() is called. {"ref": ...} and null read as
// for a Ref<GameObject>.

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace eng {

class TemplateAsset {
public:
  // The template, loaded now if it was deferred; null where unset. Throws
  // the loader's SceneLoadError for a file that cannot be loaded.
  GameObject* Get() {
    if (!loaded_ && load_) {
      loaded_ = load_();
      load_ = nullptr;
    }
    return loaded_.Get();
  }
  // The template if it is loaded already, else null.
  GameObject* Loaded() const { return loaded_.Get(); }
  // Named but not loaded yet.
  bool Deferred() const { return !loaded_ && static_cast<bool>(load_); }
  // The file it was named by ("" for a {"ref": ...} or null).
  const std::string& File() const { return file_; }

  void SetLoaded(GameObject* go) { loaded_ = go; }
  void Defer(std::string file, std::function<GameObject*()> load) {
    file_ = std::move(file);
    load_ = std::move(load);
    loaded_ = nullptr;
  }
  void SetFile(std::string file) { file_ = std::move(file); }

private:
  std::string file_;
  Ref<GameObject> loaded_;
  std::function<GameObject*()> load_;
};

}  // namespace eng
