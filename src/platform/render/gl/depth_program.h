#pragma once
// Meshes drawn into the depth buffer alone: the sun's shadow map and the
// scene's depth pre-pass. Positions go through the same expression as in the
// lit program (skinned or not, gl_Position invariant), so the depth laid down
// ahead is the depth the colour pass finds.

#include <vector>

#include "platform/math/types.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shader.h"

namespace engine::gl {

class DepthProgram {
public:
    DepthProgram();
    DepthProgram(const DepthProgram&) = delete;
    DepthProgram& operator=(const DepthProgram&) = delete;

    // Another program was used since the last draw.
    void Resume() { current_ = nullptr; }
    // `joints` bend the mesh (one matrix a joint into the model's space); none or too many: as it is.
    void Draw(const Matrix4x4& modelViewProjection, GLuint vao, GLsizei indexCount,
              const std::vector<Matrix4x4>* joints = nullptr);

private:
    struct Program {
        explicit Program(bool skinned);
        Shader shader;
        GLint mvp, jointCount, joints;
    };
    Program plain_, skinned_;
    const Program* current_ = nullptr;
};

}  // namespace engine::gl
