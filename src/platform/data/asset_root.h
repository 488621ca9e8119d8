#pragma once
// Where the game's assets are when no --data folder is given: an installed
// game keeps them at a fixed place relative to its executable (e.g.
// bin/../share/tracklayer); a build run from its checkout falls back to the
// source tree's assets/. A folder counts when it holds scenes/main.json.

#include <string>

namespace eng {

// `installedRelative` is taken from the executable's folder.
std::string FindAssetRoot(const std::string& executablePath, const std::string& installedRelative,
                          const std::string& sourceDir);

// FindAssetRoot for this process (its /proc/self/exe) with the folders the
// build was configured with.
std::string DefaultAssetRoot();

}  // namespace eng
