#pragma once
// OpenGL: include this instead of any GL header. On the desktop the functions
// come through libepoxy (OpenGL 3.3 core); in the browser they are WebGL 2
// (OpenGL ES 3.0) through emscripten's own headers.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// For code that names desktop-only enums, which ES headers do not declare.
#define TRACKLAYER_GL_ES 1
#else
#include <epoxy/gl.h>
#endif

#include "platform/core/target.h"

namespace eng {

// True where the context is OpenGL ES 3.0 (WebGL 2): no border clamping, no
// texture swizzles, glDrawBuffers instead of glDrawBuffer.
inline constexpr bool kGlEs = kInBrowser;

// The first lines of every shader: the language version, and on ES the
// precisions it has no defaults for in the fragment stage.
inline constexpr const char* kGlslPreamble = kGlEs ? "#version 300 es\n"
                                                     "precision highp float;\n"
                                                     "precision highp int;\n"
                                                     "precision highp sampler2D;\n"
                                                     "precision highp sampler2DShadow;\n"
                                                   : "#version 330 core\n";

}  // namespace eng
