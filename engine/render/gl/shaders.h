#pragma once
// The renderer's shaders, written once for OpenGL ES 3.0 and GL 3.3 core: the window's
// preamble ("#version 300 es" with highp, or "#version 330 core") goes in front of each.
// Lighting happens in linear light, tone mapped; colours come in linear and leave linear into the
// sRGB scene target, whose writes encode them (the composite then puts the scene on the screen),
// or, drawn straight onto the screen (full scale, one sample), are encoded here (uEncode).

namespace rodovia::shaders {

// Per vertex: position, normal, uv, colour. Per instance: the model matrix and the colour.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Without shear, the inverse transpose is the matrix divided by each axis' squared scale.
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-10));
    vNormal = m * (aNormal / s2);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor * iColor;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uTextured;
uniform int uUnlit;
uniform int uShadowTaps;
uniform vec3 uToSun;
uniform vec3 uSunLight;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogColor;
uniform float uShadowTexel;
uniform float uShadowDepthPerMetre;
uniform int uEncode;
out vec4 outColor;
// Linear to sRGB from square roots (within 0.002 of the exact curve); pow costs far more on
// software rasterisers and small GPUs.
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c,
                 0.0, 1.0);
}

// Tone mapping: light up to 0.6 passes as it is, brighter light bends toward white instead of
// clipping (sunlit white faces and the sun's glow keep their shape); one division a channel.
vec3 toneMapped(vec3 c) {
    vec3 over = max(c - 0.6, 0.0);
    return min(c, 0.6) + over / (1.0 + over * 2.5);
}

float sunVisible(float facing) {
    if (uShadowTaps == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowDepthPerMetre * mix(0.03, 0.15, 1.0 - facing);
    float lit;
    if (uShadowTaps == 1) {
        // One bilinear comparison (a 2x2 filtered test by the sampler).
        lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    } else {
        // Two bilinear comparisons half a texel apart: a soft edge about two texels wide for
        // a quarter of what four taps cost.
        float o = uShadowTexel * 0.5;
        lit = texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z - bias));
        lit += texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z - bias));
        lit *= 0.5;
    }
    // Fade out toward the edge of the shadowed area instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}

void main() {
    vec4 base = vColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float facing = max(dot(n, uToSun), 0.0);
        vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
        // Faces turned from the sun need no shadow lookup.
        float sunlit = facing > 0.0 ? facing * sunVisible(facing) : 0.0;
        color = base.rgb * (ambient + uSunLight * sunlit);
    }
    if (uFogDensity > 0.0) {
        vec3 e = vWorld - uEye;
        color = mix(color, uFogColor, 1.0 - exp(-dot(e, e) * (uFogDensity * uFogDensity)));
    }
    // Unlit colours (route ribbons, markers) are shown as given.
    if (uUnlit == 0) color = toneMapped(color);
    outColor = vec4(uEncode == 1 ? toSrgb(color) : color, base.a);
}
)";

// Depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// A triangle over the whole viewport on the far plane: the sky seen along each pixel's ray,
// and the sun. The ray is linear across the screen, so it is made per vertex
// (uRay * (ndc.x, ndc.y, 1): the camera's right and up scaled by the half field of view, and
// its forward axis) and only normalised per pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat3 uRay;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uRay * vec3(p, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunLight;
uniform int uEncode;
out vec4 outColor;
// Linear to sRGB from square roots (within 0.002 of the exact curve); pow costs far more on
// software rasterisers and small GPUs.
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c,
                 0.0, 1.0);
}
// Tone mapping: light up to 0.6 passes as it is, brighter light bends toward white instead of
// clipping (sunlit white faces and the sun's glow keep their shape); one division a channel.
vec3 toneMapped(vec3 c) {
    vec3 over = max(c - 0.6, 0.0);
    return min(c, 0.6) + over / (1.0 + over * 2.5);
}
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(up, 0.0, 1.0)));
    vec3 below = mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    vec3 color = up >= 0.0 ? sky : below;
    float sun = max(dot(dir, uToSun), 0.0);
    float s4 = sun * sun;
    s4 *= s4;
    float glow = s4 * s4 * s4;  // sun^12
    float disc = smoothstep(0.9992, 0.9996, sun);
    color += uSunLight * (disc * 4.0 + glow * 0.12) * step(0.0, up);
    color = toneMapped(color);
    outColor = vec4(uEncode == 1 ? toSrgb(color) : color, 1.0);
}
)";

// The scene target onto the screen at the screen's resolution. Where the target's bytes can be
// read as they are (sRGB decode skipped), it is a copy; otherwise they arrive linear and are
// encoded again here.
inline constexpr const char* kCompositeVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform int uEncode;
out vec4 outColor;
// Linear to sRGB from square roots (within 0.002 of the exact curve); pow costs far more on
// software rasterisers and small GPUs.
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c,
                 0.0, 1.0);
}
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    outColor = vec4(uEncode == 1 ? toSrgb(c) : c, 1.0);
}
)";

}  // namespace rodovia::shaders
