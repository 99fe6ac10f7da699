/*
 * Compiles two stages behind a common header and links them into one program. A failure at any
 * step deletes the GL objects made so far and throws with the driver's log.
 */
#include "platform/render/gl/shader.h"

#include <algorithm>
#include <vector>

#include "platform/core/errors.h"

namespace engine::gl {

namespace {

#ifdef __EMSCRIPTEN__
// GLSL ES gives floats in a fragment shader no default precision, so the header sets one.
constexpr std::string_view kHeader = "#version 300 es\nprecision mediump float;\n";
#else
constexpr std::string_view kHeader = "#version 330 core\n";
#endif

GLuint Compile(GLenum stage, std::string_view source) {
    // The version directive has to come before the rest of the source, so the header goes first.
    const std::string text = std::string(kHeader) + std::string(source);
    const GLuint shader = glCreateShader(stage);
    const char* chars = text.c_str();
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // An empty log still gets one zeroed char, so data() is a valid C string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw EngineError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex stage is deleted
        // here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(1024);
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program_);
        throw EngineError(std::string("shader program does not link: ") + log.data());
    }
}

Shader::~Shader() { glDeleteProgram(program_); }

}  // namespace engine::gl
