#pragma once
// A linked GL program and its uniforms, looked up once.
#include <string>

#include "engine/core/result.h"
#include "engine/window/gl.h"

namespace rodovia {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; the message names the shader stage and carries the driver's log.
    static Result<GlProgram> build(const std::string& name, const char* preamble,
                                   const char* vertex, const char* fragment);
    [[nodiscard]] GLuint id() const { return id_; }
    // Forgets the program without deleting it: its context is gone.
    void abandon() { id_ = 0; }
    [[nodiscard]] GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace rodovia
