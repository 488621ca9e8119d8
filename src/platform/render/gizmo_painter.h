#pragma once
// Draws a scene's gizmo shapes (see gizmos.h) over a finished 3D view: lines
// one pixel wide, spheres solid, each in its own colour, with depth testing
// off so nothing in the scene hides them.
//
// Needs a current OpenGL 3.3 context from construction to destruction.

#include <vector>

#include "platform/render/gizmos.h"
#include "platform/render/gl.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/shader.h"

namespace eng {

class GizmoPainter {
public:
  GizmoPainter();
  ~GizmoPainter();
  GizmoPainter(const GizmoPainter&) = delete;
  GizmoPainter& operator=(const GizmoPainter&) = delete;

  // Draws into `framebuffer` at width x height; returns the draw calls made.
  int Draw(const Gizmos& gizmos, const Mat4& viewProjection, int width, int height, GLuint framebuffer);

private:
  Shader shader_;
  GLint mvp_ = -1, tint_ = -1;
  GpuMesh sphere_;  // radius 1
  GLuint lineVao_ = 0, lineVbo_ = 0;
  std::vector<float> lineData_;  // position and colour per line end, reused
};

}  // namespace eng
