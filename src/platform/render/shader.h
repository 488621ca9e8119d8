#pragma once
// A linked GLSL program. Sources are given without a #version line; the
// program adds the platform's version and precision lines (kGlslPreamble:
// GLSL 3.30 core, or GLSL ES 3.00 in the browser) and the optional defines
// (one "#define X" line per entry) so one source serves several variants.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/gl.h"

namespace eng {

class ShaderError : public std::runtime_error {
public:
  explicit ShaderError(const std::string& what) : std::runtime_error(what) {}
};

class Shader {
public:
  Shader() = default;
  // Throws ShaderError naming the program, the stage and the driver's log.
  Shader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
         std::initializer_list<std::string_view> defines = {});
  ~Shader();
  Shader(Shader&& other) noexcept;
  Shader& operator=(Shader&& other) noexcept;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  GLuint Id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  // Location of a uniform; -1 when the program does not use it (setting -1 is a no-op).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  // Setters for the program in use.
  static void Set(GLint loc, int v) { glUniform1i(loc, v); }
  static void Set(GLint loc, float v) { glUniform1f(loc, v); }
  static void Set(GLint loc, const Vec2& v) { glUniform2f(loc, v.x, v.y); }
  static void Set(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
  static void Set(GLint loc, const Vec4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }
  static void Set(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
  static void Set(GLint loc, const glm::mat3& m) { glUniformMatrix3fv(loc, 1, GL_FALSE, &m[0][0]); }

private:
  GLuint program_ = 0;
};

}  // namespace eng
