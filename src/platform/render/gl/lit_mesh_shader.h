#pragma once
// The program that draws meshes: base colour and texture, a simple metal and
// roughness model, normal maps, the sun with its filtered shadow, sky and
// ground ambient, point lights, a touchable-part glow, then a tone curve and
// gamma. Colours arrive in linear light (the program converts them), pictures
// as sRGB textures the sampler decodes.

namespace engine::gl {

inline constexpr int kMaxPointLights = 4;

// Follows the skinning part (skinning_shader.h).
inline constexpr const char* kLitMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
uniform vec2 uTiling;
uniform float uOutlinePixels;  // above 0: the outline hull, pushed out from the centre on screen
uniform vec2 uViewport;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 skin = SkinMatrix();
    vec4 position = skin * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
    vec4 world = uModel * position;
    vWorld = world.xyz;
    vUv = aUv * uTiling;
    vShadow = uLightViewProjection * world;
    vec4 clip = uModelViewProjection * position;
    if (uOutlinePixels > 0.0) {
        vec4 center = uModelViewProjection * vec4(0.0, 0.0, 0.0, 1.0);
        vec2 away = clip.xy / clip.w - center.xy / max(center.w, 1e-4);
        away = length(away) > 1e-6 ? normalize(away * uViewport) : vec2(0.0);
        clip.xy += away * uOutlinePixels * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

// Two-sided: a quad or plane seen from behind is lit like its front (the
// normal is turned towards the camera; closed meshes only show such faces).
inline constexpr const char* kLitMeshFragment = R"(
#ifdef GL_ES
precision highp sampler2DShadow;
#endif
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uNormalMap;
uniform sampler2D uEmissionMap;
uniform sampler2DShadow uShadowMap;
uniform int uHasNormalMap;
uniform int uHasEmissionMap;
uniform float uNormalScale;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
uniform int uLit;
uniform float uHighlight;
uniform vec3 uHighlightColor;
uniform float uTime;
uniform float uOutlinePixels;
out vec4 outColor;

vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// A filmic shoulder (fitted ACES): bright light rolls off instead of clipping.
vec3 ToneCurve(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

// The normal map bent onto the surface, its tangent frame from screen derivatives.
vec3 MappedNormal(vec3 n) {
    if (uHasNormalMap == 0) return n;
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 du1 = dFdx(vUv), du2 = dFdy(vUv);
    vec3 t = dp2 * du1.y - dp1 * du2.y;
    vec3 b = dp1 * du2.x - dp2 * du1.x;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    m.xy *= uNormalScale;
    return normalize(mat3(t * scale, -b * scale, n) * m);
}

// 0 in full shadow .. 1 in full light: twelve hardware-compared taps on a disc.
float Sunlit(vec3 n) {
    if (uShadows == 0) return 1.0;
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

void main() {
    if (uOutlinePixels > 0.0) {
        float pulse = 0.8 + 0.2 * sin(uTime * 5.0);
        outColor = vec4(uHighlightColor * pulse, 1.0);
        return;
    }
    vec4 texel = texture(uMainTex, vUv);
    vec4 base = vec4(uColor.rgb * texel.rgb, uColor.a * texel.a);
    vec3 emission = uHasEmissionMap == 1 ? uEmission * texture(uEmissionMap, vUv).rgb : uEmission;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 n = normalize(vNormal);
    if (dot(n, v) < 0.0) n = -n;
    vec3 color;
    if (uLit == 1) {
        n = MappedNormal(n);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        color = base.rgb * ambient * (1.0 - 0.6 * uMetallic);
        float sun = mix(1.0 - uShadowStrength, 1.0, Sunlit(n));
        color += Shade(base.rgb, n, v, -uLightDirection, uLightColor * sun);
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPositionRange[i].xyz - vWorld;
            float d = length(toLight);
            float k = clamp(1.0 - d / uPointPositionRange[i].w, 0.0, 1.0);
            color += Shade(base.rgb, n, v, toLight / max(d, 1e-4), uPointColor[i] * k * k);
        }
        color = ToneCurve(color + emission);
    } else {
        color = base.rgb + emission;
    }
    if (uHighlight > 0.0) {
        // A rim that breathes: bright at the outline, a soft wash over the face.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
        float pulse = 0.75 + 0.25 * sin(uTime * 5.0);
        color = mix(color, uHighlightColor, clamp(uHighlight * pulse * (0.1 + 0.6 * rim), 0.0, 1.0));
    }
    outColor = vec4(ToDisplay(color), base.a);
}
)";

}  // namespace engine::gl
