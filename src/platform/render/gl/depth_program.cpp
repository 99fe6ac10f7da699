/*
 * Draws indexed triangles with a program that only places vertices and writes a constant colour,
 * choosing the skinned or plain build by whether the draw sends joints.
 */
#include "platform/render/gl/depth_program.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/skinning_shader.h"

namespace engine::gl {

namespace {

// Follows the skinning part; the lit program's vertex stage places vertices the same way.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
invariant gl_Position;
void main() {
    vec4 position = SkinMatrix() * vec4(aPosition, 1.0);
    gl_Position = uModelViewProjection * position;
}
)";

constexpr const char* kDepthFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

}  // namespace

DepthProgram::Program::Program(bool skinned)
    : shader(WithSkinning(kDepthVertex, skinned ? "#define SKINNED\n" : ""), kDepthFragment),
      mvp(shader.Uniform("uModelViewProjection")),
      jointCount(shader.Uniform("uJointCount")),
      joints(shader.Uniform("uJoints")) {}

// Both builds are compiled here, so a GL context must be current.
DepthProgram::DepthProgram() : plain_(false), skinned_(true) {}

void DepthProgram::Draw(const Matrix4x4& modelViewProjection, GLuint vao, GLsizei indexCount,
                        const std::vector<Matrix4x4>* joints) {
    const bool skinned = SendsJoints(joints);
    const Program& p = skinned ? skinned_ : plain_;
    // glUniform calls act on the program in use. After other code has switched programs, Resume
    // must clear current_, or this test would skip Use and the matrix would go to the wrong
    // program.
    if (current_ != &p) p.shader.Use();
    current_ = &p;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(modelViewProjection));
    if (skinned) SetJoints(p.jointCount, p.joints, joints);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
