#pragma once
// Loads a scene document written inline as text, as a file of that name
// would load. Compiled once (platform/scene_text.cpp), so that a test which
// only loads its scene from text needs no JSON of its own.

#include <string>
#include <vector>

#include "platform/core/scene.h"

// Throws as the loader does; text that is not JSON throws the parser's error.
std::vector<eng::GameObject*> LoadSceneText(eng::Scene& scene, const std::string& text, const std::string& fileName);
