#pragma once
// The OpenGL the renderer is written against, per platform: GL 3.3 core
// (through libepoxy) on the desktop, GL ES 3.0 (WebGL 2) in the browser. The
// renderer uses only what both offer; shaders are written once and get the
// platform's first lines from kGlslPrelude.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define DRAWGUARD_GL_ES 1
#else
#include <epoxy/gl.h>
#define DRAWGUARD_GL_ES 0
#endif

namespace engine {

#if DRAWGUARD_GL_ES
// GL ES has no default float precision in fragment shaders.
inline constexpr const char* kGlslPrelude = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
#endif

}  // namespace engine
