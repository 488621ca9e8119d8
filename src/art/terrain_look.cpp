#include "art/terrain_look.h"

#include <algorithm>

#include "art/palette.h"
#include "platform/render/primitives.h"

namespace art {

using namespace eng;

Color TerrainColor(float meanHeight, float normalY, float jitter, const eng::TerrainStyle& style) {
  // One base tone per band; facets vary only a few percent so the light,
  // not the colouring, carves out the hills.
  const eng::TerrainColors& k = style.colors;
  Color c;
  if (meanHeight < style.deepHeight) {
    // A deep hole sinks into darkness: the eye reads depth, not a flat smudge.
    const Color wall = math::LerpColor(palette::kRock, palette::kRockDark, jitter);
    c = math::LerpColor(wall, palette::kPit, 0.35f + 0.65f * math::Clamp01((style.deepHeight - meanHeight) / 4.0f));
  } else if (normalY < style.steepNormalY) {
    c = math::LerpColor(k.high, k.steep, 0.5f + 0.3f * jitter);
  } else if (meanHeight < style.sandHeight) {
    c = math::LerpColor(k.shore, k.shoreDark, jitter * 0.5f);
  } else if (meanHeight > style.hillHeight) {
    c = math::LerpColor(k.high, k.hill, 0.4f + 0.4f * jitter);
  } else {
    // Low ground brightens toward the track, high ground darkens.
    const float t = math::Clamp01(meanHeight / std::max(style.hillHeight, 1e-3f));
    c = math::LerpColor(math::LerpColor(k.low, k.lowLight, 0.7f * jitter), k.high, 0.6f * t);
  }
  return Shade(c, 0.96f + 0.08f * jitter);
}

}  // namespace art
