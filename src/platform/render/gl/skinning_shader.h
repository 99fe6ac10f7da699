#pragma once
// The vertex stage's half of skinned drawing, put in front of the programs
// that draw meshes (lit and shadow depth): up to four joints bend a vertex;
// with no joints set, or without SKINNED defined, it is left as it is.

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/math/types.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::gl {

inline constexpr const char* kSkinningVertex = R"(
#ifdef SKINNED
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform int uJointCount;
uniform mat4 uJoints[48];  // SkinnedMeshRenderer::kMaxJoints
mat4 SkinMatrix() {
    if (uJointCount == 0) return mat4(1.0);
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (total <= 0.0) return mat4(1.0);
    ivec4 j = ivec4(aJoints + 0.5);
    return (uJoints[j.x] * aWeights.x + uJoints[j.y] * aWeights.y + uJoints[j.z] * aWeights.z +
            uJoints[j.w] * aWeights.w) / total;
}
#else
mat4 SkinMatrix() { return mat4(1.0); }
#endif
)";

// A vertex program with the skinning part before it; `defines` go in front of both.
inline std::string WithSkinning(std::string_view vertex, std::string_view defines = "#define SKINNED\n") {
    return std::string(defines) + kSkinningVertex + std::string(vertex);
}

// Whether a draw with these joints is bent on the GPU: none, or too many to send, draws it as it is.
inline bool SendsJoints(const std::vector<Matrix4x4>* joints) {
    return joints && !joints->empty() && joints->size() <= SkinnedMeshRenderer::kMaxJoints;
}

// Sets a skinned draw's joints on the current program.
inline void SetJoints(GLint countLocation, GLint jointsLocation, const std::vector<Matrix4x4>* joints) {
    const bool send = SendsJoints(joints);
    glUniform1i(countLocation, send ? static_cast<GLint>(joints->size()) : 0);
    if (send)
        glUniformMatrix4fv(jointsLocation, static_cast<GLsizei>(joints->size()), GL_FALSE, glm::value_ptr((*joints)[0]));
}

}  // namespace engine::gl
