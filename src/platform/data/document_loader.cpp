/*
 * Turns a parsed JSON document into scene objects in two steps: Build creates the tree and sets
 * its fields, and Activate then closes the scene's build for the finished roots. References are
 * resolved only once every object exists, because a field may name an object that comes later in
 * the document. BuildObject recurses over the children and passes each component entry to
 * BuildComponent, which finds the type and its fields through the registry. The list of roots ties
 * this together: failure cleanup destroys it, path lookups search it and Activate hands it on.
 */
#include "platform/data/document_loader.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/layers.h"
#include "platform/core/registry.h"

namespace eng {

std::vector<GameObject*> DocumentLoader::Build(const nlohmann::json& doc, Transform* parent, bool requireSingleRoot,
                                               const DocumentCheck& check) {
  if (!doc.is_object()) Fail("expected a JSON object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") Fail("unknown key \"" + it.key() + "\" (a document holds \"objects\")");
  if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("missing the array \"objects\"");
  const auto& objects = doc["objects"];
  if (requireSingleRoot && objects.size() != 1) Fail("a template holds exactly one root object");
  // The checks above throw before the build is opened, so they have nothing to undo. From here it
  // must be closed once: the catch block does so on failure, while on success it stays open until
  // the caller runs Activate.
  scene_.BeginBuild();
  try {
    for (const auto& o : objects) BuildObject(o, parent, /*isRoot=*/true);
    ResolveDeferred();
    if (check) check(roots_, file_);
  } catch (...) {
    for (GameObject* go : roots_) scene_.DestroyImmediate(*go);
    roots_.clear();
    // The empty list closes the build with no roots to activate, and the rethrow then carries the
    // original error to the caller.
    scene_.EndBuild({});
    throw;
  }
  return roots_;
}

void DocumentLoader::Activate() { scene_.EndBuild(roots_); }

nlohmann::json DocumentLoader::LoadDataAsset(const std::string& path) { return ReadAsset(AssetPath(path)); }

std::function<GameObject*()> DocumentLoader::DeferTemplateAsset(const std::string& path) {
  if (!TemplatesOnDemand()) return {};
  // The callback captures this pointer and a copy of the path instead of the loader, so it can run
  // after the loader is gone. The scene still has to outlive it.
  Scene* scene = &scene_;
  return [scene, path] { return &LoadTemplate(*scene, path); };
}

GameObject* DocumentLoader::LoadTemplateAsset(const std::string& path) { return &LoadTemplate(scene_, path); }

GameObject* DocumentLoader::FindByPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  // For "Player/Body/Hand" the root "Player" is matched here and Find gets "Body/Hand". Roots may
  // share a name, so a path missing under one is tried under the next; without a slash the first
  // root of that name wins.
  for (GameObject* root : roots_) {
    if (root->Name() != rootName) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
  }
  return nullptr;
}

GameObject& DocumentLoader::BuildObject(const nlohmann::json& j, Transform* parent, bool isRoot, int depth) {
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
    // Components and children wait until this loop is done, so the object's own settings are in
    // place before either is built, whatever the order of the keys.
    if (key == "name" || key == "components" || key == "children") continue;
    if (key == "tag") {
      if (!v.is_string()) Fail("expected a string");
      go.SetTag(v.get<std::string>());
    } else if (key == "layer") {
      // A value that is neither a string nor an integer, such as 2.5 or true, leaves -1 here and
      // is refused by the range check below.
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
      // This scope ends before the recursion below, so it is not in force while the child objects
      // are built.
      FieldScope field(*this, "children");
      Fail("expected an array");
    }
    for (const auto& c : j["children"]) BuildObject(c, &go.GetTransform(), false, depth + 1);
  }
  return go;
}

void DocumentLoader::BuildComponent(GameObject& go, const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) Fail("a component needs a \"type\" string");
  const std::string type = j["type"].get<std::string>();
  const TypeInfo* info = ComponentRegistry::Instance().Find(type);
  if (!info) Fail("unknown component type \"" + type + "\"");
  // The component is attached before its fields are read, so a field absent from the JSON keeps
  // what the component was created with.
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

}  // namespace eng
