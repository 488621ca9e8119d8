#pragma once
// A scene's sky, fog and sunlight, for looks other than the default summer
// day (a desert's haze, a snow field's cold light). Put on a level's root:
// while it is enabled the scene renderer draws with it; the one enabled
// last wins, and with none enabled the renderer's own environment applies.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/render/world_look.h"

namespace eng {

struct FrameSettings;

class Atmosphere : public Component {
public:
  // The shares of `ambient` that fill from the sky and from the ground.
  static constexpr float kSkyShare = 0.74f, kGroundShare = 0.52f;

  // Unset colours keep the game's default look (see world_look.h).
  Color horizon = Color(DefaultLook().horizon, 1.0f);  // fog, clear colour and the sky's lower edge
  Color zenith = Color(DefaultLook().zenith, 1.0f);
  float fogDensity = 0.018f;         // per unit beyond fogStart
  float fogStart = 24.0f;
  Color light = Color(DefaultLook().sunLight, 1.0f);  // the sun's colour
  float intensity = 0.66f;
  Color ambient = Color(DefaultLook().skyAmbient / kSkyShare, 1.0f);  // fill from the sky; the ground gives a darker share

  static void Reflect(TypeBuilder<Atmosphere>& t);

  // Writes this look over the frame's environment.
  void ApplyTo(FrameSettings& fs) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
