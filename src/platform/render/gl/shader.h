#pragma once
// A linked shader program. Sources are written without a version line: the
// desktop build prefixes "#version 330 core", a browser build "#version 300 es".

#include <string>
#include <string_view>

#include "platform/render/gl/gl_api.h"

namespace engine::gl {

class Shader {
public:
    // Throws EngineError with the compiler's log when a stage fails.
    Shader(std::string_view vertexSource, std::string_view fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine::gl
