#pragma once
// OpenGL through libepoxy: include this instead of any GL header.

#include <epoxy/gl.h>
