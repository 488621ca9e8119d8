#pragma once
// Procedural meshes that dress a level around the track: rocks, bushes,
// fence sections, flags, the finish arch, the buffer stop at the end of the
// line, the roll of rail the runner carries, plain planes. Same rules as
// props.h: engine axes, origin on the ground unless noted, palette
// colours in the vertices, flat shaded.

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace art {

using eng::MeshData;

// A boulder about `size` across and a little less high, sitting slightly
// sunk into y = 0; `seed` varies the facets so neighbours differ.
MeshData BuildRock(float size = 1.0f, int seed = 0);

// A round shrub of three faceted lumps, about `size` across.
MeshData BuildBush(float size = 1.0f);

// Fence sections are laid end to end along a wall: each is
// kSectionLength long along local Z, centred on the origin, with one post
// in its middle and two rails running its whole length, so sections placed
// kSectionLength apart join into one fence with evenly spaced posts.
namespace fence {
constexpr float kSectionLength = 2.0f;
constexpr float kHeight = 0.95f;
}  // namespace fence
MeshData BuildFenceSection();

// A pole about 2.4 high with a pennant toward +X.
MeshData BuildFlag();

// The finish: two posts `span` apart (centred on the origin, across X) under
// a checkered banner, and a checkered strip on the ground between them
// (1 deep along Z).
MeshData BuildFinishArch(float span);

// A buffer stop facing -Z (the way the train arrives), on the track's centre line.
MeshData BuildBufferStop();

// A spool of rail lying along X (its axis), centred on the origin, about
// 0.52 across and 0.62 wide: what the runner carries on its back.
MeshData BuildRailRoll();

}  // namespace art
