#pragma once
// A scene's sky, fog and sunlight, for looks other than the default summer
// day (a desert's haze, a snow field's cold light). Put on a level's root:
// while it is enabled the scene renderer draws with it; the one enabled
// last wins, and with none enabled the renderer's own environment applies.

#include "platform/core/component.h"
#include "platform/data/registry.h"
#include "platform/render/palette.h"

namespace eng {

struct FrameSettings;

class Atmosphere : public Component {
public:
  Color horizon = palette::kSky;     // fog, clear colour and the sky's lower edge
  Color zenith = palette::kSkyZenith;
  float fogDensity = 0.018f;         // per unit beyond fogStart
  float fogStart = 24.0f;
  Color light = palette::kSunLight;  // the sun's colour
  float intensity = 0.66f;
  Color ambient = palette::kAmbient; // fill from the sky; the ground gives a darker share

  static void Reflect(TypeBuilder<Atmosphere>& t);

  // Writes this look over the frame's environment.
  void ApplyTo(FrameSettings& fs) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
