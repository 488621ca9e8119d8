#pragma once
// Gives the engine the game's look at start-up: the props' mesh names, the
// runner's parts model, the interface icons and their sprite names, the
// ground's colouring and the colours of light and sky. Safe to call more
// than once; call before scenes load (scene data names the meshes).

namespace art {

void RegisterArt();

}  // namespace art
