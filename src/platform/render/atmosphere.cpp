/*
 * Copies a scene's look into the frame settings, and joins or leaves the scene's render world as
 * the component is enabled or disabled.
 */
#include "platform/render/atmosphere.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace eng {

void Atmosphere::ApplyTo(FrameSettings& fs) const {
  fs.clearColor = horizon;
  fs.fog.color = Vec3(horizon);
  fs.fog.density = fogDensity;
  fs.fog.start = fogStart;
  fs.sky.zenith = Vec3(zenith);
  fs.light.color = Vec3(light);
  fs.light.intensity = intensity;
  // One ambient colour feeds both fills: a channel of 0.5 gives 0.37 from the sky and 0.26 from
  // the ground.
  fs.light.skyAmbient = Vec3(ambient) * kSkyShare;
  fs.light.groundAmbient = Vec3(ambient) * kGroundShare;
}

void Atmosphere::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void Atmosphere::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
