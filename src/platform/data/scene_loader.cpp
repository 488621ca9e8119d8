#include "platform/data/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/json_text_io.h"
#include "platform/core/layers.h"
#include "platform/core/registry.h"
#include "platform/core/target.h"
#include "platform/data/asset_root.h"
#include "platform/data/parse_ahead.h"

namespace eng {

namespace {

std::string& AssetRootStorage() {
  static std::string root = DefaultAssetRoot();
  return root;
}

// Templates already loaded, per scene; entries of a destroyed scene expire.
std::unordered_map<const Scene*, std::unordered_map<std::string, Ref<GameObject>>>& TemplateCache() {
  static std::unordered_map<const Scene*, std::unordered_map<std::string, Ref<GameObject>>> cache;
  return cache;
}

std::set<std::string>& TemplatesLoading() {
  static std::set<std::string> loading;
  return loading;
}

// The files of the scene document being loaded on this thread, parsed ahead.
thread_local ParseAhead* t_parsedAhead = nullptr;

bool g_templatesOnDemand = false;

nlohmann::json ReadAsset(const std::string& full) {
  if (t_parsedAhead)
    if (std::optional<nlohmann::json> doc = t_parsedAhead->Take(full)) return std::move(*doc);
  return ReadJsonFile(full);
}

// Every JSON file the document names as {"asset": ...} that this scene has
// not loaded yet, once each, roughly in the order they are named. A walk
// with its own stack: the document is not checked yet, and may nest deeper
// than the call stack would go.
std::vector<std::string> ListAssetFiles(const Scene& scene, const nlohmann::json& doc) {
  std::vector<std::string> out;
  const auto cached = TemplateCache().find(&scene);
  std::vector<const nlohmann::json*> pending{&doc};
  while (!pending.empty()) {
    const nlohmann::json& j = *pending.back();
    pending.pop_back();
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      const std::string& path = j["asset"].get_ref<const std::string&>();
      const bool loaded = cached != TemplateCache().end() && cached->second.count(path);
      std::string full = AssetPath(path);
      if (path.ends_with(".json") && !loaded && std::find(out.begin(), out.end(), full) == out.end())
        out.push_back(std::move(full));
    } else if (j.is_structured()) {
      for (auto it = j.crbegin(); it != j.crend(); ++it) pending.push_back(&*it);
    }
  }
  return out;
}

class DocumentLoader : public LoadContext {
public:
  DocumentLoader(Scene& scene, std::string file) : scene_(scene) { file_ = std::move(file); }

  // Builds every root of the document under parent, resolving references.
  // On failure the built objects are removed again and the error propagates.
  std::vector<GameObject*> Build(const nlohmann::json& doc, Transform* parent, bool requireSingleRoot,
                                 const DocumentCheck& check = {}) {
    if (!doc.is_object()) Fail("expected a JSON object with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") Fail("unknown key \"" + it.key() + "\" (a document holds \"objects\")");
    if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("missing the array \"objects\"");
    const auto& objects = doc["objects"];
    if (requireSingleRoot && objects.size() != 1) Fail("a template holds exactly one root object");
    scene_.BeginBuild();
    try {
      for (const auto& o : objects) BuildObject(o, parent, /*isRoot=*/true);
      ResolveDeferred();
      if (check) check(roots_, file_);
    } catch (...) {
      for (GameObject* go : roots_) scene_.DestroyImmediate(*go);
      roots_.clear();
      scene_.EndBuild({});
      throw;
    }
    return roots_;
  }

  void Activate() { scene_.EndBuild(roots_); }

  nlohmann::json LoadDataAsset(const std::string& path) override { return ReadAsset(AssetPath(path)); }
  std::function<GameObject*()> DeferTemplateAsset(const std::string& path) override {
    if (!g_templatesOnDemand) return {};
    Scene* scene = &scene_;
    return [scene, path] { return &LoadTemplate(*scene, path); };
  }

protected:
  GameObject* LoadTemplateAsset(const std::string& path) override { return &LoadTemplate(scene_, path); }

  GameObject* FindByPath(const std::string& path) const override {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->Name() != rootName) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
  }

private:
  GameObject& BuildObject(const nlohmann::json& j, Transform* parent, bool isRoot = false, int depth = 1) {
    // The building recursion (and every later walk of the tree) would
    // overflow the stack on absurd nesting long before memory ran out.
    if (depth > kMaxObjectDepth)
      Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!j.is_object()) Fail("expected an object description");
    if (!j.contains("name") || !j["name"].is_string()) Fail("an object needs a \"name\" string");
    const std::string name = j["name"].get<std::string>();
    ObjectScope scope(*this, name);
    GameObject& go = scene_.CreateGameObject(name, parent);
    if (isRoot) roots_.push_back(&go);  // known at once, so a failure can remove it
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const auto& v = it.value();
      FieldScope field(*this, key);
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "tag") {
        if (!v.is_string()) Fail("expected a string");
        go.SetTag(v.get<std::string>());
      } else if (key == "layer") {
        int layer = -1;
        if (v.is_string()) layer = layers::FromName(v.get<std::string>());
        else if (v.is_number_integer()) layer = codec::Integer(v, *this);
        if (layer < 0 || layer > 31) Fail("expected a layer name or a number 0-31");
        go.SetLayer(layer);
      } else if (key == "active") {
        if (!v.is_boolean()) Fail("expected true or false");
        go.SetActive(v.get<bool>());
      } else if (key == "position") {
        go.GetTransform().SetLocalPosition(codec::Vector<3>(v, *this));
      } else if (key == "rotation") {
        go.GetTransform().SetLocalEulerAngles(codec::Vector<3>(v, *this));
      } else if (key == "scale") {
        go.GetTransform().SetLocalScale(codec::Vector<3>(v, *this));
      } else {
        Fail("unknown key (expected name, tag, layer, active, position, rotation, scale, components, children)");
      }
    }
    if (j.contains("components")) {
      FieldScope field(*this, "components");
      if (!j["components"].is_array()) Fail("expected an array");
      for (const auto& c : j["components"]) BuildComponent(go, c);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) {
        FieldScope field(*this, "children");
        Fail("expected an array");
      }
      for (const auto& c : j["children"]) BuildObject(c, &go.GetTransform(), false, depth + 1);
    }
    return go;
  }

  void BuildComponent(GameObject& go, const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) Fail("a component needs a \"type\" string");
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = ComponentRegistry::Instance().Find(type);
    if (!info) Fail("unknown component type \"" + type + "\"");
    Component* c = go.AddComponent(info->create(), info->callbacks);
    FieldScope scope(*this, type);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        FieldScope field(*this, "enabled");
        if (!it.value().is_boolean()) Fail("expected true or false");
        c->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = info->FindField(it.key());
      if (!f) Fail("unknown field \"" + it.key() + "\"");
      f->Read(*c, it.value(), *this);
    }
  }

  Scene& scene_;
  std::vector<GameObject*> roots_;
};

}  // namespace

void SetAssetRoot(std::string dir) { AssetRootStorage() = std::move(dir); }
const std::string& AssetRoot() { return AssetRootStorage(); }

std::string AssetPath(std::string_view relative) {
  if (!relative.empty() && relative[0] == '/') return std::string(relative);
  return AssetRoot() + "/" + std::string(relative);
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneLoadError(path + ": cannot open file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return ParseJson(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw SceneLoadError(path + ": not valid JSON: " + e.what());
  }
}

std::vector<GameObject*> LoadSceneJson(Scene& scene, const nlohmann::json& doc, const std::string& fileName,
                                       const DocumentCheck& check) {
  // The browser build has one thread; elsewhere a document naming several
  // files has them parsed side by side while it builds.
  std::optional<ParseAhead> ahead;
  ParseAhead* const outer = t_parsedAhead;
  if (!kInBrowser && !outer && !g_templatesOnDemand) {
    std::vector<std::string> files = ListAssetFiles(scene, doc);
    if (files.size() > 1) ahead.emplace(std::move(files));
  }
  if (ahead) t_parsedAhead = &*ahead;
  struct Restore {
    ParseAhead* previous;
    ~Restore() { t_parsedAhead = previous; }
  } restore{outer};
  DocumentLoader loader(scene, fileName);
  std::vector<GameObject*> roots = loader.Build(doc, nullptr, false, check);
  loader.Activate();
  return roots;
}

std::vector<GameObject*> LoadScene(Scene& scene, const std::string& path, const DocumentCheck& check) {
  const std::string full = AssetPath(path);
  return LoadSceneJson(scene, ReadJsonFile(full), full, check);
}

std::string TemplateFileOf(const Scene& scene, const GameObject& root) {
  const auto& cache = TemplateCache();
  const auto it = cache.find(&scene);
  if (it == cache.end()) return "";
  for (const auto& [path, loaded] : it->second)
    if (loaded.Get() == &root) return AssetPath(path);
  return "";
}

GameObject& LoadTemplate(Scene& scene, const std::string& path) {
  auto& cache = TemplateCache()[&scene];
  if (auto it = cache.find(path); it != cache.end() && it->second) return *it->second;
  const std::string full = AssetPath(path);
  if (TemplatesLoading().count(full)) throw SceneLoadError(full + ": template refers to itself");
  TemplatesLoading().insert(full);
  try {
    const nlohmann::json doc = ReadAsset(full);
    DocumentLoader loader(scene, full);
    GameObject* root = loader.Build(doc, &scene.TemplateRoot(), true).front();
    loader.Activate();  // under the inactive template root: no step runs
    TemplatesLoading().erase(full);
    cache[path] = root;
    return *root;
  } catch (...) {
    TemplatesLoading().erase(full);
    throw;
  }
}

bool SetTemplatesOnDemand(bool onDemand) {
  const bool old = g_templatesOnDemand;
  g_templatesOnDemand = onDemand;
  return old;
}

}  // namespace eng
