#pragma once
// The game's props, built procedurally from the engine's primitives.
//
// Every prop is built in its own space with the engine's axes (+X right,
// +Y up, +Z forward) and its origin on the ground (y = 0) unless noted,
// coloured per vertex from palette.h so one white material draws them all.
// Props are flat shaded (unshared vertices, per-face normals).

#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

namespace art {

using eng::Color;
using eng::Mat4;
using eng::MeshData;
using eng::Vec3;

// ---- Ground ----------------------------------------------------------------

// Flat water surface of sizeX x sizeZ centred on the origin at y = 0,
// cellsX x cellsZ cells, facets tinted between two blues.
MeshData BuildWaterPlane(float sizeX, float sizeZ, int cellsX, int cellsZ);

// ---- Track and train -------------------------------------------------------

// Rail piece dimensions. Pieces are laid about one unit apart; each is a bit
// longer so neighbours overlap and the rails look continuous on curves.
namespace rail {
constexpr float kLength = 1.2f;     // along local Z, centred on the origin
constexpr float kWidth = 1.6f;      // sleeper length across the track
constexpr float kGauge = 1.0f;      // distance between the rails' centres
constexpr float kSleeperTop = 0.1f;
constexpr float kRailTop = 0.22f;   // where wheels touch
}  // namespace rail

MeshData BuildRailPiece();

// Locomotive about 3.2 long facing +Z, origin on the track under its middle;
// wheels stand on rail::kRailTop.
MeshData BuildLocomotive();
// Open wagon about 2.4 long; the cargo floor lies at kCarriageFloorY.
constexpr float kCarriageFloorY = 0.78f;
MeshData BuildCarriage();

// ---- Runner ----------------------------------------------------------------

// The runner is drawn as separate parts so the limbs can swing. Each part is
// built around its joint (hip, shoulder, neck); PoseRunner gives the matrix
// that places a part in the runner's space (origin between the feet, facing +Z).
enum class RunnerPart { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };
constexpr int kRunnerPartCount = 6;
constexpr float kRunnerHeight = 1.68f;  // top of the head, standing

MeshData BuildRunnerPart(RunnerPart part);
struct RunnerPose {
  std::array<Mat4, kRunnerPartCount> parts;
};
// `phase` runs 0..1 through one stride (two steps) and wraps; at 0.25 the
// left foot is furthest forward, at 0.75 the right one. `stride` 0
// gives the standing pose, 1 a full run swing.
RunnerPose PoseRunner(float phase, float stride = 1.0f);
// Every part merged at one pose, for previews and still props.
MeshData BuildRunner(float phase = 0.0f, float stride = 1.0f);

// ---- Pick-ups and places ---------------------------------------------------

// Gold coin standing upright (faces along Z), radius 0.35, centred on the origin.
MeshData BuildCoin();
// Faceted gem about 0.6 tall, centred on the origin.
MeshData BuildGem(const Color& color);
// Wooden crate of edge `size`, sitting on y = 0.
MeshData BuildCrate(float size = 0.6f);
// Small station: platform, building with a pitched roof, sign.
MeshData BuildStation();
// Sell point: a round gold pad with a white rim and a coin sign on a post.
MeshData BuildSellPoint();
// Roadside tree about `height` tall: a trunk under two faceted crowns.
MeshData BuildTree(float height = 2.6f);

}  // namespace art
