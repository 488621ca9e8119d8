/*
 * Looks layers up by index or name in one fixed table and builds bit masks from names.
 */
#include "platform/core/layers.h"

#include <array>

namespace eng::layers {

namespace {
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI", "", "",
    "Terrain", "Wall"};
}

std::string_view Name(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return kNames[static_cast<std::size_t>(layer)];
}

int FromName(std::string_view name) {
  // Slots past the last listed name are empty views, which an empty name would otherwise match.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

LayerMask Mask(std::initializer_list<std::string_view> names) {
  LayerMask m = 0;
  for (auto n : names) {
    const int l = FromName(n);
    // Ground (3) and Wall (9) give 8 | 512 = 520.
    if (l >= 0) m |= Bit(l);
  }
  return m;
}

}  // namespace eng::layers
