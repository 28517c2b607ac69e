#pragma once
// A linked OpenGL shader program made from vertex and fragment source, with
// its uniform locations looked up once. The sources start below the #version
// line: the platform's prelude (gl_api.h) goes first. Needs a current context.
#include <string>

#include "engine/render/gl/gl_api.h"

namespace engine {

class GlProgram {
 public:
  // Throws std::runtime_error with the driver's log when a stage does not
  // compile or the program does not link.
  GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine
