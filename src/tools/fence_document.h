#pragma once
// Builds the walls of every FenceWall in a level template file and returns
// the document with each component's "FenceWall" holder and walls written
// in as ordinary objects (replacing any holder already there), everything
// else as it stood. The template is loaded through the component registry,
// so a broken file is refused as the game would refuse it (SceneLoadError);
// building twice gives the same document.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene.h"

// `scene` holds the loaded template afterwards (a throwaway scene will do).
nlohmann::ordered_json BuildFenceWallDocument(eng::Scene& scene, const std::string& templatePath);
// The same document as the fence tool writes it: CompactJsonText, ending in
// a line break.
std::string BuildFenceWallText(eng::Scene& scene, const std::string& templatePath);
