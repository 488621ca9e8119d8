#pragma once
// The layer table: 32 layers, a handful named. Masks are 32-bit sets.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eng {

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

namespace layers {
// The layer's name, or "" for an unnamed layer.
std::string_view Name(int layer);
// The layer's index, or -1 when no layer carries that name.
int FromName(std::string_view name);
// A mask of the named layers; unknown names add nothing.
LayerMask Mask(std::initializer_list<std::string_view> names);
inline LayerMask Bit(int layer) { return LayerMask{1} << layer; }
}  // namespace layers

}  // namespace eng
