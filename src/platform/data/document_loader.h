#pragma once
// Builds the objects of one scene or template document into a scene: every
// object's name, tag, layer, placement and children, its components and
// their fields, then the references between them. A failure removes what was
// built and names the file, the object path and the field (LoadContext).
// Used by the scene loader (scene_loader.cpp), which owns the template cache
// and the files parsed ahead.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/load_context.h"
#include "platform/data/scene_loader.h"

namespace eng {

class DocumentLoader : public LoadContext {
public:
  DocumentLoader(Scene& scene, std::string file) : scene_(scene) { file_ = std::move(file); }

  // Builds every root of the document under parent, resolving references.
  // On failure the built objects are removed again and the error propagates.
  std::vector<GameObject*> Build(const nlohmann::json& doc, Transform* parent, bool requireSingleRoot,
                                 const DocumentCheck& check = {});

  void Activate();

  nlohmann::json LoadDataAsset(const std::string& path) override;
  std::function<GameObject*()> DeferTemplateAsset(const std::string& path) override;

protected:
  GameObject* LoadTemplateAsset(const std::string& path) override;
  GameObject* FindByPath(const std::string& path) const override;

private:
  GameObject& BuildObject(const nlohmann::json& j, Transform* parent, bool isRoot = false, int depth = 1);
  void BuildComponent(GameObject& go, const nlohmann::json& j);

  Scene& scene_;
  std::vector<GameObject*> roots_;
};

// From the scene loader: a file a document names (taken from the files parsed
// ahead when there), and whether templates are loaded when first used.
nlohmann::json ReadAsset(const std::string& full);
bool TemplatesOnDemand();

}  // namespace eng
