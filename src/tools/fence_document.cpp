#include "tools/fence_document.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/data/scene_loader.h"
#include "tools/fence_wall.h"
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
    return Document::parse(text.str());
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
    if (FenceWall* fence = object->GetComponent<FenceWall>(); fence && fence->PathParent) fences.emplace_back(node, fence);
  for (auto it = fences.rbegin(); it != fences.rend(); ++it) {
    auto& [node, ref] = *it;
    FenceWall* fence = ref.Get();
    if (!fence) continue;  // it stood in another's old holder
    fence->CreateFenceWall();
    const eng::GameObject* object = &fence->GetGameObject();
    Document children = Document::array();
    if (node->contains("children"))
      for (Document& child : (*node)["children"])
        if (child.value("name", "") != "FenceWall") children.push_back(std::move(child));
    for (eng::Transform* child : object->GetTransform().Children())
      if (child->GetGameObject().Name() == "FenceWall") children.push_back(ObjectToJson(child->GetGameObject()));
    (*node)["children"] = std::move(children);
  }
  return doc;
}
