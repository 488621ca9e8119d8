/*
 * Turns the text into JSON first, then passes the result and the file name to the scene loader.
 */
#include "scene_text.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/data/scene_loader.h"

std::vector<eng::GameObject*> LoadSceneText(eng::Scene& scene, const std::string& text, const std::string& fileName) {
  return eng::LoadSceneJson(scene, eng::ParseJson(text), fileName);
}
