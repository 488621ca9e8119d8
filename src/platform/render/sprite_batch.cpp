/*
 * Turns rectangles, sprites and nine-slices into quads of four vertices, queued on the CPU and
 * sent as indexed triangles. The shapes all end in Push, which sends the queue early when a
 * different texture arrives; otherwise quads wait for Flush or End. Begin sets the blend state,
 * program and uniforms that later flushes rely on, so drawing belongs between Begin and End, and
 * Push throws outside them. Cropping and rotation are worked out on the CPU, while radial fills
 * are cut per pixel in the fragment shader.
 */
#include "platform/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// aFill is the same at a quad's four corners, so interpolation leaves it constant across the quad.
constexpr const char* kSpriteVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aFill;
layout(location = 4) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec2 vLocal;
out vec4 vFill;
out vec4 vColor;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vFill = aFill;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)GLSL";

// With amount 0.25, start 0 and clockwise, a pixel straight below the centre measures 0.5 turns
// and is discarded, while one at 0.125 turns (up and right) stays. Counter-clockwise, that second
// pixel becomes fract(-0.125 + 1) = 0.875 and goes.
constexpr const char* kSpriteFragment = R"GLSL(
in vec2 vUv;
in vec2 vLocal;
in vec4 vFill;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  if (vFill.x < 1.0) {
    // atan(x, y) measures clockwise from twelve o'clock; turn it so the
    // wedge starts at its origin and grows the asked way round.
    vec2 d = vLocal - 0.5;
    float a = atan(d.x, d.y) / 6.28318530718;
    a = fract((a - vFill.z) * vFill.w + 1.0);
    if (a > vFill.x) discard;
  }
  vec4 texel = vFill.y > 0.5 ? texture(uTexture, vUv) : vec4(1.0);
  fragColor = texel * vColor;
}
)GLSL";

constexpr std::size_t kInitialQuads = 1024;

// Rounds to nearest, so 0.5 gives 128; the clamp makes colours outside 0..1 saturate instead of
// wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// The vertex array records the layout and its vertex buffer here. Neither buffer has storage yet:
// capacity_ starts at 0, so the first Flush allocates both.
SpriteBatch::SpriteBatch() : shader_("sprites", kSpriteVertex, kSpriteFragment) {
  projection_ = shader_.Uniform("uProjection");
  sampler_ = shader_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attrib = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, norm, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
  attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
  attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
  attrib(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, fill));
  attrib(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  vertices_.reserve(kInitialQuads * 4);
}

SpriteBatch::~SpriteBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

void SpriteBatch::Begin(int width, int height, GLuint framebuffer) {
  if (active_) throw std::logic_error("SpriteBatch::Begin called twice without End");
  active_ = true;
  drawCalls_ = 0;
  vertices_.clear();
  currentTexture_ = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE as its source factor so cover adds up in a framebuffer: alpha 0.5 over an
  // empty target leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Flush does not bind the program again, so it has to stay in use until End.
  shader_.Use();
  Shader::Set(projection_, glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
  Shader::Set(sampler_, 0);
}

// Only the texture's pointer is kept, and Flush reads its id later, so the texture must live until
// its quads are sent.
void SpriteBatch::Push(const Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Vec2 local[4],
                       const Color& tint, const Vec4& fill) {
  if (!active_) throw std::logic_error("SpriteBatch: draw outside Begin/End");
  // Plain quads draw with whatever texture is bound, so they never force a flush.
  if (texture && texture != currentTexture_) {
    // Queued quads belong to the old texture, so they go out before currentTexture_ changes.
    Flush();
    currentTexture_ = texture;
  }
  const std::uint8_t c[4] = {Byte(tint.x), Byte(tint.y), Byte(tint.z), Byte(tint.w)};
  for (int i = 0; i < 4; ++i) {
    // The caller's fill.y is ignored: the textured flag comes from the pointer.
    Vertex v{corners[i], uv[i], local[i], Vec4(fill.x, texture ? 1.0f : 0.0f, fill.z, fill.w), {c[0], c[1], c[2], c[3]}};
    vertices_.push_back(v);
  }
}

void SpriteBatch::DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2& uvMin, const Vec2& uvMax,
                           const Color& tint) {
  const Vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Push(texture, corners, uv, local, tint, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

void SpriteBatch::DrawRect(const Vec2& min, const Vec2& size, const Color& color) {
  const Vec2 corners[4] = {min, min + Vec2(size.x, 0), min + size, min + Vec2(0, size.y)};
  DrawQuad(nullptr, corners, Vec2(0.0f), Vec2(1.0f), color);
}

void SpriteBatch::DrawSprite(const Sprite& sprite, const Vec2& position, const Vec2& size, const SpriteParams& p) {
  // Linear fills crop the rectangle and its texture window together: keep
  // the part [lo, hi] of each axis (in 0..1 of the rectangle).
  Vec2 lo(0.0f), hi(1.0f);
  const float amount = math::Clamp01(p.fillAmount);
  if (p.fill == SpriteFill::Horizontal) {
    // Horizontal from the right with amount 0.25 gives lo.x = 0.75: the right quarter is drawn
    // with the right quarter of the picture.
    if (p.fillOrigin == 1) lo.x = 1.0f - amount; else hi.x = amount;
  } else if (p.fill == SpriteFill::Vertical) {
    if (p.fillOrigin == 1) lo.y = 1.0f - amount; else hi.y = amount;
  }
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  Vec4 fill(1.0f, 0.0f, 0.0f, 1.0f);
  if (p.fill == SpriteFill::Radial360) {
    // Radial fills leave lo and hi at the full square, so the empty check above does not catch
    // them.
    if (amount <= 0.0f) return;
    // Origins 0 bottom, 1 right, 2 top, 3 left, in turns clockwise from the top.
    static constexpr float kStart[4] = {0.5f, 0.25f, 0.0f, 0.75f};
    fill = Vec4(amount, 0.0f, kStart[std::clamp(p.fillOrigin, 0, 3)], p.fillClockwise ? 1.0f : -1.0f);
  }

  const Vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  Vec2 corners[4], uv[4];
  const float c = std::cos(p.rotation * kDeg2Rad), s = std::sin(p.rotation * kDeg2Rad);
  for (int i = 0; i < 4; ++i) {
    // Offsets are measured in the full rectangle, so a cropped sprite keeps its place and turns
    // about the same pivot.
    const Vec2 offset = (local[i] - p.pivot) * size;
    corners[i] = position + Vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    uv[i] = sprite.uvMin + (sprite.uvMax - sprite.uvMin) * local[i];
  }
  Push(sprite.texture, corners, uv, local, p.tint, fill);
}

void SpriteBatch::DrawNineSlice(const Sprite& sprite, const Vec2& min, const Vec2& size, const Color& tint,
                                float cornerScale) {
  if (sprite.border <= 0.0f || sprite.size.x <= 0.0f) {
    DrawSprite(sprite, min, size, {.tint = tint, .pivot = Vec2(0.0f)});
    return;
  }
  // Corners shrink together when the rectangle is smaller than two of them.
  float b = sprite.border * cornerScale;
  // A border of 16 on a 20 x 100 rectangle becomes 10; the middle column then has no width and is
  // skipped below.
  b = std::min({b, size.x * 0.5f, size.y * 0.5f});
  // Taken from the source border, not b, so shrunken corners still show their whole picture. A
  // border of 8 in a 32-pixel sprite is a quarter of the uv range, negative where uvMax is below
  // uvMin.
  const Vec2 uvBorder = (sprite.uvMax - sprite.uvMin) * (sprite.border / sprite.size);
  const float xs[4] = {min.x, min.x + b, min.x + size.x - b, min.x + size.x};
  const float ys[4] = {min.y, min.y + b, min.y + size.y - b, min.y + size.y};
  const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvBorder.x, sprite.uvMax.x - uvBorder.x, sprite.uvMax.x};
  const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + uvBorder.y, sprite.uvMax.y - uvBorder.y, sprite.uvMax.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 corners[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      DrawQuad(sprite.texture, corners, Vec2(us[i], vs[j]), Vec2(us[i + 1], vs[j + 1]), tint);
    }
  }
}

// Flushing on both sides keeps each blend mode to its own quads. GL_ONE leaves the colour as it
// is, since multiplying by alpha again would darken soft edges.
void SpriteBatch::DrawPremultiplied(const Sprite& sprite, const Vec2& min, const Vec2& size) {
  Flush();
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawSprite(sprite, min, size, {.pivot = Vec2(0.0f)});
  Flush();
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > capacity_) {
    // Doubling keeps reallocations rare: 1025 quads after the initial 1024 make room for 2048.
    capacity_ = std::max(quads, std::max(kInitialQuads, capacity_ * 2));
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity_ * 6);
    for (std::uint32_t q = 0; q < capacity_; ++q)
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    // The index buffer binding is stored in the vertex array, which must therefore be bound by
    // now. The indices depend only on the quad number (quad 1 uses 4, 5, 6, 4, 6, 7), so they are
    // rebuilt only on growth.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each flush lets the driver keep the old block for draws still reading it,
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  // Texture 0 is enough when only plain quads are queued: the shader uses white for them.
  glBindTexture(GL_TEXTURE_2D, currentTexture_ ? currentTexture_->Id() : 0);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
  ++drawCalls_;
  // currentTexture_ stays set, so more quads with the same texture start the next batch without
  // another flush.
  vertices_.clear();
}

void SpriteBatch::End() {
  if (!active_) throw std::logic_error("SpriteBatch::End called without Begin");
  // Must run before the program and blending are switched off below.
  Flush();
  active_ = false;
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}

}  // namespace eng
