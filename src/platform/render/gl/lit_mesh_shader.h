#pragma once
// The program that draws meshes: base colour and texture, a simple metal and
// roughness model, normal maps, the sun with its filtered shadow, sky and
// ground ambient, point lights, a touchable-part glow, then a tone curve and
// gamma. Colours arrive in linear light (the program converts them), pictures
// as sRGB textures the sampler decodes.
//
// Each feature a draw may not need is a define, so every combination in use
// is a program of its own: a software rasteriser runs both sides of a branch
// (and every texture read in them) for every pixel, so code that a uniform
// switches off would still cost a full frame of shading.

#include <string>

namespace engine::gl {

inline constexpr int kMaxPointLights = 4;

// What one lit program does; a draw picks the set it needs.
inline constexpr unsigned kLitShading = 1u << 0;      // lighting (else the flat colour)
inline constexpr unsigned kLitSunShadow = 1u << 1;    // the sun's shadow map
inline constexpr unsigned kLitNormalMap = 1u << 2;
inline constexpr unsigned kLitPointLights = 1u << 3;
inline constexpr unsigned kLitEmissionMap = 1u << 4;
inline constexpr unsigned kLitOutline = 1u << 5;      // the touchable-part outline hull: its colour, nothing else
inline constexpr unsigned kLitSkinned = 1u << 6;      // bent by joints
inline constexpr unsigned kLitHighlight = 1u << 7;    // the touchable-part glow over the face
inline constexpr unsigned kLitFeatureSets = 1u << 8;

// The defines that switch the features of `features` on, for the front of both stages.
inline std::string LitDefines(unsigned features) {
    std::string out;
    const auto define = [&](unsigned bit, const char* name) {
        if (features & bit) out += std::string("#define ") + name + "\n";
    };
    define(kLitShading, "LIT");
    define(kLitSunShadow, "SUN_SHADOW");
    define(kLitNormalMap, "NORMAL_MAP");
    define(kLitPointLights, "POINT_LIGHTS");
    define(kLitEmissionMap, "EMISSION_MAP");
    define(kLitOutline, "OUTLINE");
    define(kLitSkinned, "SKINNED");
    define(kLitHighlight, "HIGHLIGHT");
    return out;
}

// Follows the skinning part (skinning_shader.h).
inline constexpr const char* kLitMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec2 uTiling;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
invariant gl_Position;  // the depth pre-pass places vertices the same way
#ifdef SUN_SHADOW
uniform mat4 uLightViewProjection;
out vec4 vShadow;
#endif
#ifdef OUTLINE
uniform float uOutlinePixels;  // how far the hull is pushed out from the centre on screen
uniform vec2 uViewport;
#endif
void main() {
    mat4 skin = SkinMatrix();
    vec4 position = skin * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
    vec4 world = uModel * position;
    vWorld = world.xyz;
    vUv = aUv * uTiling;
#ifdef SUN_SHADOW
    vShadow = uLightViewProjection * world;
#endif
    vec4 clip = uModelViewProjection * position;
#ifdef OUTLINE
    vec4 center = uModelViewProjection * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 away = clip.xy / clip.w - center.xy / max(center.w, 1e-4);
    away = length(away) > 1e-6 ? normalize(away * uViewport) : vec2(0.0);
    clip.xy += away * uOutlinePixels * 2.0 / uViewport * clip.w;
#endif
    gl_Position = clip;
}
)";

// Two-sided: a quad or plane seen from behind is lit like its front (the
// normal is turned towards the camera; closed meshes only show such faces).
inline constexpr const char* kLitMeshFragment = R"(
#if defined(GL_ES) && defined(SUN_SHADOW)
precision highp sampler2DShadow;
#endif
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec3 uHighlightColor;
uniform float uTime;
out vec4 outColor;

#ifdef OUTLINE
void main() {
    float pulse = 0.8 + 0.2 * sin(uTime * 5.0);
    outColor = vec4(uHighlightColor * pulse, 1.0);
}
#else
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
#ifdef HIGHLIGHT
uniform float uHighlight;
#endif
#ifdef EMISSION_MAP
uniform sampler2D uEmissionMap;
#endif
#ifdef LIT
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
#endif
#ifdef NORMAL_MAP
uniform sampler2D uNormalMap;
uniform float uNormalScale;
#endif
#ifdef SUN_SHADOW
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
#endif
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
#endif

vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

#ifdef LIT
// A filmic shoulder (fitted ACES): bright light rolls off instead of clipping.
vec3 ToneCurve(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

#ifdef NORMAL_MAP
// The normal map bent onto the surface, its tangent frame from screen derivatives.
vec3 MappedNormal(vec3 n) {
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 du1 = dFdx(vUv), du2 = dFdy(vUv);
    vec3 t = dp2 * du1.y - dp1 * du2.y;
    vec3 b = dp1 * du2.x - dp2 * du1.x;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    m.xy *= uNormalScale;
    return normalize(mat3(t * scale, -b * scale, n) * m);
}
#endif

#ifdef SUN_SHADOW
// 0 in full shadow .. 1 in full light: twelve hardware-compared taps on a disc.
float Sunlit(vec3 n) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, uLightDirection));
    float bias = uShadowTexel * (1.5 + 3.0 * slope);
    const vec2 taps[12] = vec2[](vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457),
                                 vec2(-0.203, 0.621), vec2(0.962, -0.195), vec2(0.473, -0.480),
                                 vec2(0.519, 0.767), vec2(0.185, -0.893), vec2(0.507, 0.064),
                                 vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
    float lit = 0.0;
    for (int i = 0; i < 12; ++i)
        lit += texture(uShadowMap, vec3(p.xy + taps[i] * uShadowTexel * 2.5, p.z - bias));
    return lit / 12.0;
}
#endif

// Diffuse plus a normalised Blinn-Phong highlight whose sharpness follows roughness.
vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float nl = max(dot(n, l), 0.0);
    if (nl <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    float r = clamp(uRoughness, 0.04, 1.0);
    float power = 2.0 / (r * r * r * r) - 2.0;
    vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    float spec = (power + 8.0) / 25.13 * pow(max(dot(n, h), 0.0), power);
    vec3 diffuse = albedo * (1.0 - uMetallic) * (1.0 - fresnel);
    return (diffuse + fresnel * spec) * radiance * nl;
}
#endif

void main() {
    vec4 texel = texture(uMainTex, vUv);
    vec4 base = vec4(uColor.rgb * texel.rgb, uColor.a * texel.a);
#ifdef EMISSION_MAP
    vec3 emission = uEmission * texture(uEmissionMap, vUv).rgb;
#else
    vec3 emission = uEmission;
#endif
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 n = normalize(vNormal);
    if (dot(n, v) < 0.0) n = -n;
#ifdef LIT
#ifdef NORMAL_MAP
    n = MappedNormal(n);
#endif
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * ambient * (1.0 - 0.6 * uMetallic);
#ifdef SUN_SHADOW
    float sun = mix(1.0 - uShadowStrength, 1.0, Sunlit(n));
#else
    float sun = 1.0;
#endif
    color += Shade(base.rgb, n, v, -uLightDirection, uLightColor * sun);
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d = length(toLight);
        float k = clamp(1.0 - d / uPointPositionRange[i].w, 0.0, 1.0);
        color += Shade(base.rgb, n, v, toLight / max(d, 1e-4), uPointColor[i] * k * k);
    }
#endif
    color = ToneCurve(color + emission);
#else
    vec3 color = base.rgb + emission;
#endif
#ifdef HIGHLIGHT
    // A rim that breathes: bright at the outline, a soft wash over the face.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    float pulse = 0.75 + 0.25 * sin(uTime * 5.0);
    color = mix(color, uHighlightColor, clamp(uHighlight * pulse * (0.1 + 0.6 * rim), 0.0, 1.0));
#endif
    outColor = vec4(ToDisplay(color), base.a);
}
#endif
)";

}  // namespace engine::gl
