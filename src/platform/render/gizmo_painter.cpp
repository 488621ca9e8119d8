/*
 * Draws debug spheres and lines over a finished picture with one small shader. Spheres reuse a
 * unit mesh, with a matrix and tint set for each; lines are gathered into one buffer and go out in
 * a single call. The constructor, Draw and the destructor all make OpenGL calls, so each needs the
 * context current.
 */
#include "platform/render/gizmo_painter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/primitives.h"

namespace eng {

namespace {

// Shared by lines (colour per vertex, white tint) and spheres (white
// vertices, colour as tint); spheres darken away from the light above so
// they read as solid.
constexpr const char* kGizmoVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
out float vShade;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vColor = aColor;
  vShade = 0.75 + 0.25 * normalize(aNormal).y;
}
)";

// The shade runs from 0.5 on a normal pointing down to 1 on one pointing up. It leaves alpha
// alone, so blending follows the gizmo's own colour.
constexpr const char* kGizmoFragment = R"(
in vec4 vColor;
in float vShade;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uTint;
  fragColor = vec4(c.rgb * vShade, c.a);
}
)";

constexpr int kFloatsPerEnd = 7;  // position 3, colour 4

}  // namespace

GizmoPainter::GizmoPainter()
    : shader_("gizmo", kGizmoVertex, kGizmoFragment), sphere_(BuildIcosphere(1.0f, 2, Color(1.0f), false)) {
  mvp_ = shader_.Uniform("uMvp");
  tint_ = shader_.Uniform("uTint");
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  const GLsizei stride = kFloatsPerEnd * sizeof(float);
  glEnableVertexAttribArray(attrib::kPosition);
  glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(attrib::kColor);
  glVertexAttribPointer(attrib::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  // Lines carry no normal: a constant upward one gives them full brightness.
  glDisableVertexAttribArray(attrib::kNormal);
  glVertexAttrib3f(attrib::kNormal, 0.0f, 1.0f, 0.0f);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GizmoPainter::~GizmoPainter() {
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
}

int GizmoPainter::Draw(const Gizmos& gizmos, const Mat4& viewProjection, int width, int height, GLuint framebuffer) {
  // Returns before any OpenGL call, so an empty set leaves the bindings and state as they were.
  if (gizmos.Lines().empty() && gizmos.Spheres().empty()) return 0;
  int calls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // Without the depth test gizmos show through the scene, and the order here decides overlaps:
  // lines land on top of spheres.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();

  if (!gizmos.Spheres().empty()) {
    // With no depth test the two halves of a sphere would blend over each other; culling leaves
    // one.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBindVertexArray(sphere_.Vao());
    for (const GizmoSphere& s : gizmos.Spheres()) {
      // Scales first, then moves: for radius 2 at (5, 0, 0), the vertex (1, 0, 0) ends at (7, 0,
      // 0).
      const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), s.center), Vec3(s.radius));
      Shader::Set(mvp_, viewProjection * model);
      Shader::Set(tint_, s.color);
      glDrawElements(GL_TRIANGLES, sphere_.IndexCount(), GL_UNSIGNED_INT, nullptr);
      ++calls;
    }
    glDisable(GL_CULL_FACE);
  }

  if (!gizmos.Lines().empty()) {
    // Clearing keeps the capacity for the next call. Three lines fill 3 * 2 * 7 = 42 floats, which
    // the draw below turns back into 6 vertices.
    lineData_.clear();
    for (const GizmoLine& l : gizmos.Lines())
      for (const Vec3& p : {l.from, l.to})
        lineData_.insert(lineData_.end(), {p.x, p.y, p.z, l.color.x, l.color.y, l.color.z, l.color.w});
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData_.size() * sizeof(float)), lineData_.data(),
                 GL_STREAM_DRAW);
    // The ends are already in world space, so no model matrix is needed, and the white tint leaves
    // the vertex colours unchanged.
    Shader::Set(mvp_, viewProjection);
    Shader::Set(tint_, Color(1.0f));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData_.size() / kFloatsPerEnd));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++calls;
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace eng
