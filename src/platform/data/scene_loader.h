#pragma once
// Scene and template documents (JSON under assets/).
//
//   { "objects": [ {
//       "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "PlayerController", "speed": 5 } ],
//       "children": [ ... ] } ] }
//
// A template document has exactly one root object. A load either succeeds
// whole or throws SceneLoadError naming the file, the object path and the
// field, leaving nothing behind in the scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/load_context.h"
#include "platform/core/scene.h"

namespace eng {

// The folder that relative asset paths are read from (DefaultAssetRoot()
// unless set, see asset_root.h).
void SetAssetRoot(std::string dir);
const std::string& AssetRoot();
std::string AssetPath(std::string_view relative);
// Reads and parses a JSON file; throws SceneLoadError naming the file.
// Every document and template the loader reads goes through here.
nlohmann::json ReadJsonFile(const std::string& path);
// The reading itself, from the disk, whatever reader is set.
nlohmann::json ReadJsonFileFromDisk(const std::string& path);

// Where ReadJsonFile takes its documents from: the disk unless set. A program
// that loads the same files over and over (a fuzzer naming shipped levels in
// every input) can keep them parsed. The parse-ahead workers call it too, so
// it must be safe to call from several threads. nullptr restores the disk;
// returns the reader that was set.
using JsonFileReader = nlohmann::json (*)(const std::string& path);
JsonFileReader SetJsonFileReader(JsonFileReader reader);

// Objects nested deeper than this in one document are refused.
constexpr int kMaxObjectDepth = 64;

// Loads a scene document: creates its objects, resolves references, then
// activates the roots in document order (Awake and OnEnable run then).
// A check of a whole document, run once every object and reference is in
// place and before any creation step runs; it throws SceneLoadError to refuse
// the document (nothing of it is then left in the scene).
using DocumentCheck = std::function<void(const std::vector<GameObject*>& roots, const std::string& file)>;

std::vector<GameObject*> LoadScene(Scene& scene, const std::string& path, const DocumentCheck& check = {});
std::vector<GameObject*> LoadSceneJson(Scene& scene, const nlohmann::json& doc, const std::string& fileName,
                                       const DocumentCheck& check = {});

// The file a loaded template root came from (its path under assets/), or "".
std::string TemplateFileOf(const Scene& scene, const GameObject& root);

// A template (its root object), loaded once per scene and kept inactive
// under the scene's template root.
GameObject& LoadTemplate(Scene& scene, const std::string& path);

// Whether the documents loaded from now on leave the templates their
// TemplateAsset fields name to be loaded when first used (a start that must
// show its first picture soon) rather than with the document (the default:
// every template is read, and can be checked, at once). Returns the old value.
bool SetTemplatesOnDemand(bool onDemand);

}  // namespace eng
