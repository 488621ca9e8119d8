#pragma once
// The directional light's shadow map: a depth texture rendered from the
// light with an orthographic box fitted around the camera's focus, sampled
// with hardware depth comparison (sampler2DShadow) for soft-edged PCF.

#include "platform/core/math.h"
#include "platform/render/gl.h"

namespace eng {

class ShadowMap {
public:
  explicit ShadowMap(int size = 2048);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Aims the light box: centred on `focus`, `radius` wide each way across
  // the light, `depth` deep along it. The centre snaps to whole texels so
  // shadows do not shimmer as the camera glides.
  void Fit(const Vec3& lightDirection, const Vec3& focus, float radius, float depth);
  const Mat4& LightViewProjection() const { return viewProjection_; }

  // Binds the depth target and viewport for the shadow pass; EndPass undoes
  // what the pass needs beyond that.
  void BeginPass() const;
  void EndPass() const;
  GLuint Texture() const { return texture_; }
  int Size() const { return size_; }

private:
  int size_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  Mat4 viewProjection_{1.0f};
};

}  // namespace eng
