#include "platform/render/shader.h"

#include <utility>
#include <vector>

namespace eng {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
  std::string s(log.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s.empty() ? "(no log)" : s;
}

GLuint Compile(GLenum stage, std::string_view source, std::initializer_list<std::string_view> defines) {
  std::string full = kGlslPreamble;
  for (std::string_view d : defines) full.append("#define ").append(d).append("\n");
  // Keep the driver's line numbers matching the source as written.
  full.append("#line 1\n").append(source);
  const GLuint shader = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// A stage that did not compile, or nothing: asked only once the link failed.
void ThrowIfNotCompiled(std::string_view name, GLuint shader, GLenum stage) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return;
  throw ShaderError("shader '" + std::string(name) + "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " stage does not compile:\n" + InfoLog(shader, false));
}

}  // namespace

Shader::Shader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::initializer_list<std::string_view> defines) {
  // Every status question waits for the driver to finish (in a browser, a
  // round trip to the GPU process each): the stages are compiled and linked
  // first, and only a link that failed asks which stage was at fault. A
  // stage that does not compile never links, so no error goes unreported.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    try {
      ThrowIfNotCompiled(name, vs, GL_VERTEX_SHADER);
      ThrowIfNotCompiled(name, fs, GL_FRAGMENT_SHADER);
      throw ShaderError("shader '" + std::string(name) + "' does not link:\n" + InfoLog(program_, true));
    } catch (...) {
      glDeleteShader(vs);
      glDeleteShader(fs);
      glDeleteProgram(program_);
      program_ = 0;
      throw;
    }
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

Shader::Shader(Shader&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

}  // namespace eng
