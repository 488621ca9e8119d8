#include "platform/data/scene_loader.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/core/target.h"
#include "platform/data/asset_root.h"
#include "platform/data/document_loader.h"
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

std::atomic<JsonFileReader> g_jsonFileReader{nullptr};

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

}  // namespace

nlohmann::json ReadAsset(const std::string& full) {
  if (t_parsedAhead)
    if (std::optional<nlohmann::json> doc = t_parsedAhead->Take(full)) return std::move(*doc);
  return ReadJsonFile(full);
}

bool TemplatesOnDemand() { return g_templatesOnDemand; }

void SetAssetRoot(std::string dir) { AssetRootStorage() = std::move(dir); }
const std::string& AssetRoot() { return AssetRootStorage(); }

std::string AssetPath(std::string_view relative) {
  if (!relative.empty() && relative[0] == '/') return std::string(relative);
  return AssetRoot() + "/" + std::string(relative);
}

JsonFileReader SetJsonFileReader(JsonFileReader reader) {
  return g_jsonFileReader.exchange(reader);
}

nlohmann::json ReadJsonFile(const std::string& path) {
  if (const JsonFileReader reader = g_jsonFileReader.load()) return reader(path);
  return ReadJsonFileFromDisk(path);
}

nlohmann::json ReadJsonFileFromDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw SceneLoadError(path + ": cannot open file");
  // One read into one buffer: a level is a few hundred kilobytes, and a
  // stream copy of it (twice over, through a stringstream) was a large part
  // of loading one in the browser.
  const std::streamoff size = in.tellg();
  std::string text;
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(in.gcount()));
  }
  try {
    return ParseJson(text);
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
