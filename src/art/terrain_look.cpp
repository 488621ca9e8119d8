#include "art/terrain_look.h"

#include <algorithm>

#include "art/palette.h"
#include "platform/render/primitives.h"

namespace art {

using namespace eng;

Color TerrainColor(const eng::TerrainFace& face, const eng::TerrainStyle& style) {
  // One base tone per band; facets vary only a few percent so the light,
  // not the colouring, carves out the hills.
  const eng::TerrainColors& k = style.colors;
  const float meanHeight = face.meanHeight, normalY = face.normalY, jitter = face.jitter;
  Color c;
  if (face.minHeight < style.deepHeight) {
    // A face that reaches into a pit is its wall: dark from the rim down and
    // black at the bottom, so the sun on the far wall never reads as a mound.
    const Color wall = math::LerpColor(palette::kRockDark, palette::kPit, 0.78f + 0.12f * jitter);
    c = math::LerpColor(wall, palette::kPit, math::Clamp01((style.deepHeight - meanHeight) / 3.0f));
  } else if (face.drop > -style.deepHeight) {
    // Level ground at the lip of a deep drop: the ground itself, lit, so the
    // hole's outline shows on any look (white on snow, pale on sand).
    const Color lit = math::LerpColor(math::LerpColor(k.low, k.lowLight, 0.5f), Color(1.0f), 0.55f + 0.1f * jitter);
    return math::LerpColor(lit, palette::kPitRim, 0.2f);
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
