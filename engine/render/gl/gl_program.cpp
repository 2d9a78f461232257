/*
 * Builds GL programs from source and owns their ids. GlProgram::build runs compile for the vertex
 * and then the fragment stage, links the two, and returns either the program or a message with the
 * driver's log from infoLog. An id has one owner: moving hands it over, and the destructor deletes
 * it.
 */
#include "engine/render/gl/gl_program.h"

#include <string>
#include <vector>

namespace rodovia {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint compile(GLenum stage, const char* preamble, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* parts[2] = {preamble, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        // The program held so far is deleted first, which needs its context current unless id_ is
        // 0.
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

Result<GlProgram> GlProgram::build(const std::string& name, const char* preamble,
                                   const char* vertex, const char* fragment) {
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, preamble, vertex, error);
    if (!vs) return Result<GlProgram>::failure(name + ": " + error);
    GLuint fs = compile(GL_FRAGMENT_SHADER, preamble, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return Result<GlProgram>::failure(name + ": " + error);
    }
    GlProgram p;
    p.id_ = glCreateProgram();
    glAttachShader(p.id_, vs);
    glAttachShader(p.id_, fs);
    glLinkProgram(p.id_);
    // Shaders attached to a program are only marked for deletion here and go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id_, GL_LINK_STATUS, &ok);
    // The log is read before p leaves scope, as its destructor deletes the failed program.
    if (!ok) return Result<GlProgram>::failure(name + ": link: " + infoLog(p.id_, true));
    return p;
}

}  // namespace rodovia
