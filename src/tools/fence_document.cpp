#include "tools/fence_document.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/core/load_context.h"
#include "platform/data/scene_loader.h"
#include "tools/fence_wall.h"
#include "tools/json_text.h"
#include "tools/object_json.h"

namespace {

using Document = nlohmann::ordered_json;

// The file again, keeping its key order (the loader's reading sorts keys).
Document ReadOrdered(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw eng::SceneLoadError(path + ": cannot open file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return eng::ParseOrderedJson(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw eng::SceneLoadError(path + ": " + e.what());
  }
}

// Pairs each object of the document with the object the loader made of it:
// children are made in document order.
void Pair(Document& node, eng::GameObject& object, std::vector<std::pair<Document*, eng::GameObject*>>& out) {
  out.emplace_back(&node, &object);
  if (!node.contains("children")) return;
  Document& children = node["children"];
  const auto& made = object.GetTransform().Children();
  for (std::size_t i = 0; i < children.size() && i < made.size(); ++i) Pair(children[i], made[i]->GetGameObject(), out);
}

// "Root/Child/Object" within the document, for messages.
std::string PathOf(const eng::Transform& t) {
  const eng::Transform* parent = t.Parent();
  if (!parent || parent == &t.GetGameObject().GetScene().TemplateRoot()) return t.GetGameObject().Name();
  return PathOf(*parent) + "/" + t.GetGameObject().Name();
}

// The holder a fence's build replaces, if there is one already.
const eng::Transform* HolderOf(const eng::GameObject& fence) {
  for (const eng::Transform* child : fence.GetTransform().Children())
    if (child->GetGameObject().Name() == "FenceWall") return child;
  return nullptr;
}

// The fence whose old holder `t` lies in (it would be destroyed by that fence's build), if any.
const eng::Transform* InsideAHolder(const eng::Transform& t) {
  for (const eng::Transform* at = &t; at; at = at->Parent()) {
    const eng::Transform* owner = at->Parent();
    if (owner && at->GetGameObject().Name() == "FenceWall" && HolderOf(owner->GetGameObject()) == at) {
      const FenceWall* fence = owner->GetGameObject().GetComponent<FenceWall>();
      if (fence && fence->PathParent) return owner;
    }
  }
  return nullptr;
}

// A build that would destroy what was authored is refused before anything is built.
void RefuseDestructiveBuild(const std::string& file, const FenceWall& fence) {
  const eng::Transform& self = fence.GetTransform();
  const eng::Transform& path = *fence.PathParent.Get();
  auto refuse = [&](const std::string& why) { throw eng::SceneLoadError(file + ": " + PathOf(self) + ": " + why); };
  if (&path == &self)
    refuse("the FenceWall's PathParent is its own object, so the \"FenceWall\" holder each build makes would become a path point");
  if (const eng::Transform* owner = InsideAHolder(path))
    refuse("PathParent " + PathOf(path) + " lies in the \"FenceWall\" holder of " + PathOf(*owner) +
           ", which every build replaces: the path points would be deleted");
  if (const eng::Transform* owner = InsideAHolder(self); owner && owner != &self)
    refuse("this FenceWall lies in the \"FenceWall\" holder of " + PathOf(*owner) + ", which every build replaces");
}

// The first number of a built object that is not finite (JSON would hold
// null there), as "object field".
std::string NonFinite(const Document& node, const std::string& where) {
  if (node.is_number_float() && !std::isfinite(node.get<double>())) return where;
  if (node.is_array() || node.is_object())
    for (const auto& [key, value] : node.items()) {
      const std::string inner = node.is_object() && value.is_object() && value.contains("name")
                                    ? value["name"].get<std::string>()
                                    : where + (node.is_object() ? " " + key : "");
      if (std::string found = NonFinite(value, inner); !found.empty()) return found;
    }
  return "";
}

}  // namespace

nlohmann::ordered_json BuildFenceWallDocument(eng::Scene& scene, const std::string& templatePath) {
  eng::GameObject& root = eng::LoadTemplate(scene, templatePath);
  Document doc = ReadOrdered(eng::AssetPath(templatePath));
  std::vector<std::pair<Document*, eng::GameObject*>> pairs;
  Pair(doc["objects"][0], root, pairs);
  // Latest first: rewriting an object's children moves the nodes below it,
  // and building removes the objects of an old holder.
  std::vector<std::pair<Document*, eng::Ref<FenceWall>>> fences;
  for (auto& [node, object] : pairs)
    if (FenceWall* fence = object->GetComponent<FenceWall>(); fence && fence->PathParent) {
      RefuseDestructiveBuild(templatePath, *fence);
      fences.emplace_back(node, fence);
    }
  for (auto it = fences.rbegin(); it != fences.rend(); ++it) {
    auto& [node, ref] = *it;
    FenceWall* fence = ref.Get();
    fence->CreateFenceWall();
    const eng::GameObject* object = &fence->GetGameObject();
    Document children = Document::array();
    if (node->contains("children"))
      for (Document& child : (*node)["children"])
        if (child.value("name", "") != "FenceWall") children.push_back(std::move(child));
    for (eng::Transform* child : object->GetTransform().Children())
      if (child->GetGameObject().Name() == "FenceWall") {
        Document holder = ObjectToJson(child->GetGameObject());
        // Points too far apart overflow a wall's length: JSON would hold null and the file would not load.
        if (const std::string bad = NonFinite(holder, "FenceWall"); !bad.empty())
          throw eng::SceneLoadError(templatePath + ": " + PathOf(object->GetTransform()) + ": the wall " + bad +
                                    " is not a finite number (path points too far apart?)");
        children.push_back(std::move(holder));
      }
    (*node)["children"] = std::move(children);
  }
  return doc;
}

std::string BuildFenceWallText(eng::Scene& scene, const std::string& templatePath) {
  return CompactJsonText(BuildFenceWallDocument(scene, templatePath)) + "\n";
}
