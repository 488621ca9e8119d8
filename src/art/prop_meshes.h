#pragma once
// The names scene data gives the game's props ("rail", "locomotive",
// "tree", ...), added to the engine's mesh library.

namespace art {

void AddPropMeshes();

}  // namespace art
