#pragma once
// The one header that brings in OpenGL ES 3.0. Everything GL in the program includes this, so the
// API level stays in one place; shaders are GLSL ES 3.00 ("#version 300 es"), the dialect WebGL 2
// and phones accept unchanged.

#include <GLES3/gl3.h>

#include <string>

namespace app::gl {

/// The first pending GL error as text ("GL_INVALID_OPERATION"), clearing every pending one; empty
/// when there is none.
std::string TakeError();

}  // namespace app::gl
