#pragma once
// Props that belong to one look of the levels: snowy pines and rocks for
// the snow, cacti and dunes for the desert, a station dressed for each.
// The meadow keeps the shared tree, bush, rock and station of props.h and
// scenery.h. Same rules as those: engine axes, origin on the ground,
// palette colours in the vertices, flat shaded.

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace art {

using eng::Color;
using eng::MeshData;

// A pine about `height` tall: three tiers of dark needles, snow on each.
MeshData BuildSnowyPine(float height = 2.8f);
// A boulder with a cap of snow.
MeshData BuildSnowyRock(float size = 1.0f, int seed = 0);
// A saguaro about `height` tall: a ribbed trunk and two raised arms.
MeshData BuildCactus(float height = 2.4f);
// A low drift of sand about `size` across.
MeshData BuildDune(float size = 1.6f);

// The station's colours: walls, roof, the platform and the sign board.
struct StationStyle {
  Color wall, roof, platform, sign;
};
MeshData BuildStation(const StationStyle& style);
StationStyle SnowStation();
StationStyle DesertStation();

// A soft disc of light lying on the ground, radius 1: drawn translucent
// under a good so it shows from afar.
MeshData BuildGlowDisc(const Color& color);

}  // namespace art
