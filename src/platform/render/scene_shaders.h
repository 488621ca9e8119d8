#pragma once
// GLSL sources of the 3D passes, compiled by the renderer in variants
// (INSTANCED for instance batches). Kept as raw strings so the game needs no
// shader files at run time.

namespace eng::shaders {

// Lit meshes. INSTANCED reads the model matrix per instance (locations 3..6);
// otherwise it comes from uModel with its normal matrix. SHADOWS compiles
// the shadow lookup in (SOFT_SHADOWS with four taps instead of one): the
// software rasteriser pays for a branch on a uniform as if it were taken,
// so frames without shadows use the variant without it.
//
// Every mesh is drawn faceted: a triangle takes its last vertex's normal
// and colour (flat interpolation, see mesh.h). So the light of a face is
// worked out once per vertex and passed on flat, and the fragment stage is
// left with the shadow lookup and the fog: under the software rasteriser
// fragments are where the time goes.
inline constexpr const char* kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef INSTANCED
layout(location = 3) in mat4 aModel;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform bool uUnlit;
uniform vec3 uLightDir;       // the way the light travels, unit length
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uSkyAmbient;     // ambient from above
uniform vec3 uGroundAmbient;  // ambient bounced from below
uniform vec3 uCameraPos;
uniform float uFogDensity;
uniform float uFogStart;
// Neighbouring tiles of one mesh may be drawn by different variants: the
// same corners must land on the same spot, or their seam would crack.
invariant gl_Position;
flat out vec3 vLit;     // ambient light and glow: what shadow leaves
flat out vec3 vDirect;  // what the sun adds where it reaches
flat out float vAlpha;
out float vFog;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vShadowPos;             // in the shadow map's 0..1 space
flat out vec3 vShadowOffset;     // along the face normal, against acne
#endif
void main() {
#ifdef INSTANCED
  mat4 model = aModel;
  mat3 normalMatrix = mat3(aModel);
#else
  mat4 model = uModel;
  mat3 normalMatrix = uNormalMatrix;
#endif
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(normalMatrix * aNormal);
  vec4 albedo = aColor * uColor;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vLit = (uUnlit ? albedo.rgb : albedo.rgb * ambient) + uEmissive;
  vDirect = uUnlit ? vec3(0.0) : albedo.rgb * uLightColor * ndl;
  vAlpha = albedo.a;
  float dist = length(world.xyz - uCameraPos);
  vFog = clamp(1.0 - exp(-uFogDensity * max(dist - uFogStart, 0.0)), 0.0, 1.0);
#ifdef SHADOWS
  // The light's projection is orthographic, so its coordinates interpolate
  // exactly across a triangle.
  vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
  vShadowOffset = mat3(uLightViewProj) * n * (uNormalOffset * 0.5);
#endif
  gl_Position = uViewProj * world;
}
)GLSL";

inline constexpr const char* kMeshFragment = R"GLSL(
flat in vec3 vLit;
flat in vec3 vDirect;
flat in float vAlpha;
in float vFog;
out vec4 fragColor;
uniform vec3 uFogColor;
uniform float uReceiveShadow;  // 1 receives, 0 not (a factor, not a branch)

#ifdef SHADOWS
in vec3 vShadowPos;
flat in vec3 vShadowOffset;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform float uShadowBias;

float ShadowFactor() {
  vec3 s = vShadowPos + vShadowOffset;
  if (s.z >= 1.0) return 1.0;
  float ref = s.z - uShadowBias;
#ifdef SOFT_SHADOWS
  // Four bilinear comparison taps: a 3x3-texel soft edge.
  float o = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), ref));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, -o), ref));
  sum += texture(uShadowMap, vec3(s.xy + vec2(-o, o), ref));
  sum += texture(uShadowMap, vec3(s.xy + vec2(o, o), ref));
  return sum * 0.25;
#else
  // One bilinear comparison tap: 2x2 PCF, the cheap default.
  return texture(uShadowMap, vec3(s.xy, ref));
#endif
}
#endif

void main() {
  float shadow = 1.0;
#ifdef SHADOWS
  shadow = mix(1.0, ShadowFactor(), uShadowStrength * uReceiveShadow);
#endif
  vec3 color = vLit + vDirect * shadow;
  fragColor = vec4(mix(color, uFogColor, vFog), vAlpha);
}
)GLSL";

// Depth-only pass from the light.
inline constexpr const char* kShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
#ifdef INSTANCED
layout(location = 3) in mat4 aModel;
#else
uniform mat4 uModel;
#endif
uniform mat4 uLightViewProj;
void main() {
#ifdef INSTANCED
  mat4 model = aModel;
#else
  mat4 model = uModel;
#endif
  gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)GLSL";

inline constexpr const char* kShadowFragment = R"GLSL(
void main() {}
)GLSL";

// Camera-facing particle quads, one instance each.
inline constexpr const char* kParticleVertex = R"GLSL(
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
layout(location = 1) in vec4 aPosSize;  // centre xyz, size w
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAcross;   // a flat particle's half edges; w 1 marks it flat
layout(location = 4) in vec4 aAlong;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorldPos;
out float vFlat;
void main() {
  vec3 world;
  vec4 color = aColor;
  if (aAcross.w > 0.5) {
    world = aPosSize.xyz + (aAcross.xyz * aCorner.x + aAlong.xyz * aCorner.y) * 2.0;
    // A face turned to the viewer catches the light; one edge-on darkens,
    // so a tumbling piece glints.
    vec3 n = cross(aAcross.xyz, aAlong.xyz);
    float facing = abs(dot(normalize(n + vec3(1e-6)), normalize(uCameraPos - aPosSize.xyz)));
    color.rgb *= 0.55 + 0.45 * facing;
  } else {
    world = aPosSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPosSize.w;
  }
  vLocal = aCorner * 2.0;
  vColor = color;
  vWorldPos = world;
  vFlat = aAcross.w;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)GLSL";

inline constexpr const char* kParticleFragment = R"GLSL(
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorldPos;
in float vFlat;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
void main() {
  // A soft round puff rather than a hard square; a flat piece keeps its corners.
  float r = length(vLocal);
  float alpha = vFlat > 0.5 ? vColor.a : vColor.a * (1.0 - smoothstep(0.65, 1.0, r));
  if (alpha < 0.004) discard;
  float dist = length(vWorldPos - uCameraPos);
  float fog = 1.0 - exp(-uFogDensity * max(dist - uFogStart, 0.0));
  fragColor = vec4(mix(vColor.rgb, uFogColor, clamp(fog, 0.0, 1.0)), alpha);
}
)GLSL";

// Sky: the part of the screen above the horizon at the far plane (a convex
// polygon of up to five corners, drawn as a fan), after the opaque meshes so
// depth testing leaves only the uncovered pixels to shade.
inline constexpr const char* kSkyVertex = R"GLSL(
uniform vec2 uCorners[5];
out vec2 vNdc;
void main() {
  vec2 p = uCorners[gl_VertexID];
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

inline constexpr const char* kSkyFragment = R"GLSL(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;
uniform vec3 uZenith;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float t = clamp(dir.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
}
)GLSL";

}  // namespace eng::shaders
