#pragma once
// What the game needs of its data, checked when the main scene loads (before
// any creation step runs), so that a broken scene or level is refused with
// the file, the object and the field, not met as a crash or a silently lost
// sale when that level is reached.
//
// The main scene: exactly one each of the game's managers (a level template
// has none of them, so one passed as the main scene is refused), every
// reference of the game's own components set, a non-empty level list, and
// every capacity grade's slot layout present on every carriage.
// A level template: a LevelMessage on its root with its camera, both sell
// points and the end point set, and trigger volumes tagged FinishLine and End.

#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace scene_check {

// Throws eng::SceneLoadError.
void MainScene(const std::vector<eng::GameObject*>& roots, const std::string& file);
void LevelTemplate(eng::GameObject& root, const std::string& file);

}  // namespace scene_check
