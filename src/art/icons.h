#pragma once
// The interface's icons, drawn procedurally (signed distance shapes with
// anti-aliased edges) so the game ships no image files for them. Shapes
// meant to be tinted are white; the coin, the hand and the upgrade icons
// carry their colours.

#include "platform/render/bitmap.h"

namespace art {

using eng::Bitmap;

enum class Icon {
  White,         // solid square: plain rectangles share the icon texture
  RoundedRect,   // panel and button body; draw it nine-sliced
  Circle,
  Ring,          // for radial progress
  Coin,
  Hand,          // pointing hand of the tap-to-start hint
  GaugeBar,      // pill four times as wide as high
  Gear,
  SpeakerOn,
  SpeakerOff,
  VibrationOn,
  VibrationOff,
  Speed,         // lightning bolt of the speed upgrade
  Capacity,      // loaded wagon of the capacity upgrade
  Rail,          // a stretch of track: the rail budget
  Flag,          // chequered flag at the end of the progress bar
  Star,          // five points: the win panel's burst
};
constexpr int kIconCount = 17;

// The icon at `size` pixels high (the gauge bar is four times as wide).
Bitmap MakeIcon(Icon icon, int size);
// Corner size in pixels that nine-slice drawing keeps unscaled; 0 for icons
// that are not meant to be stretched.
int IconSliceBorder(Icon icon, int size);

}  // namespace art
