// Shared by every shader: the renderer's uniforms, vertex inputs, lighting, shadows and fog.
precision highp float;
precision highp int;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;    // the way the sunlight travels
uniform vec3 u_sunColor;  // colour times intensity; black without a sun
uniform vec3 u_ambient;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec4 u_pointPos[4];    // xyz, range
uniform vec4 u_pointColor[4];  // colour times intensity
uniform int u_pointCount;
uniform float u_time;
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyBottom;
uniform float u_reflection;  // how strongly surfaces mirror the sky, 0..1

// The gradient sky's colour in a direction.
vec3 SkyColor(vec3 dir) {
  return dir.y >= 0.0 ? mix(u_skyHorizon.rgb, u_skyTop.rgb, pow(dir.y, 0.6))
                      : mix(u_skyHorizon.rgb, u_skyBottom.rgb, pow(-dir.y, 0.4));
}

// The direction to look a world direction up in a cubemap the renderer captured.
vec3 CubeDirection(vec3 dir) { return vec3(dir.x, -dir.y, dir.z); }

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_tangent;
#ifdef SKINNED
layout(location = 6) in vec4 a_boneWeights;
layout(location = 7) in vec4 a_boneIndices;
// Bone matrices, mesh space at bind time to the renderer's object space now.
uniform mat4 bones[48];
mat4 SkinMatrix() {
  ivec4 i = ivec4(a_boneIndices);
  return bones[i.x] * a_boneWeights.x + bones[i.y] * a_boneWeights.y + bones[i.z] * a_boneWeights.z +
         bones[i.w] * a_boneWeights.w;
}
#endif
#ifdef INSTANCED
layout(location = 8) in mat4 a_instance;
#endif

mat4 ModelMatrix() {
#ifdef INSTANCED
  return a_instance;
#elif defined(SKINNED)
  return u_model * SkinMatrix();
#else
  return u_model;
#endif
}
#if !defined(INSTANCED) && !defined(SKINNED)
// The inverse transpose of u_model's rotation and scale, worked out once a draw.
uniform mat3 u_normalMatrix;
#endif
// A normal taken by a model matrix: by u_normalMatrix for plain draws, else by the matrix's cofactors
// (the inverse transpose up to its determinant, whose sign keeps mirrored poses facing out).
vec3 WorldNormal(mat4 model, vec3 n) {
#if !defined(INSTANCED) && !defined(SKINNED)
  return normalize(u_normalMatrix * n);
#else
  vec3 a = model[0].xyz, b = model[1].xyz, c = model[2].xyz;
  vec3 bc = cross(b, c);
  vec3 cofactor = mat3(bc, cross(c, a), cross(a, b)) * n;
  return normalize(dot(a, bc) < 0.0 ? -cofactor : cofactor);
#endif
}

// A triangle that covers the screen, from gl_VertexID alone.
vec2 FullscreenUv() { return vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)); }
vec4 FullscreenPosition() { return vec4(FullscreenUv() * 2.0 - 1.0, 0.0, 1.0); }
#endif

#ifdef FRAGMENT
precision highp sampler2DShadow;
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadowParams;  // strength (0: none), texel size, soft (1) or hard (0), bias
uniform float u_shadowNormalOffset;  // metres along the normal
// Sun shadows fade out with the distance from the camera: whole up to the start, gone past start plus
// distance (metres; a distance of 0 keeps them whole everywhere the map reaches).
uniform float _ShadowFadeStart;
uniform float _ShadowFadeDistance;

float ShadowFade(vec3 worldPos) {
  if (_ShadowFadeDistance <= 0.0) return 1.0;
  float d = distance(worldPos, u_cameraPos);
  return clamp((_ShadowFadeStart + _ShadowFadeDistance - d) / _ShadowFadeDistance, 0.0, 1.0);
}

float SunShadow(vec3 worldPos, vec3 normal) {
  float strength = u_shadowParams.x * ShadowFade(worldPos);
  if (strength <= 0.0) return 1.0;
  float slope = 1.0 - clamp(dot(normal, -u_sunDir), 0.0, 1.0);
  vec4 p = u_shadowMatrix * vec4(worldPos + normal * u_shadowNormalOffset, 1.0);
  vec3 c = p.xyz / p.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float depth = c.z - u_shadowParams.w * (1.0 + 2.0 * slope);
  // Soft or hard is compiled in (SOFT_SHADOWS): a software rasteriser would take every tap of both.
#ifdef SOFT_SHADOWS
  float lit = 0.0;
  float t = u_shadowParams.y;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(c.xy + vec2(x, y) * t, depth));
  lit /= 9.0;
#else
  // Four bilinear taps half a texel apart ramp a shadow edge over two texels of the map: close to
  // the camera (a car at the start, the podium) one texel is large on screen, and a single tap
  // still shows its staircase. Under half the soft filter's taps.
  float t = 0.5 * u_shadowParams.y;
  float lit = 0.25 * (texture(u_shadowMap, vec3(c.xy + vec2(-t, -t), depth)) +
                      texture(u_shadowMap, vec3(c.xy + vec2(t, -t), depth)) +
                      texture(u_shadowMap, vec3(c.xy + vec2(-t, t), depth)) +
                      texture(u_shadowMap, vec3(c.xy + vec2(t, t), depth)));
#endif
  return mix(1.0, lit, strength);
}

// Diffuse light at a point: ambient, the sun (shadowed) and the point lights.
vec3 Lighting(vec3 worldPos, vec3 normal, float shadow) {
  vec3 light = u_ambient + u_sunColor * max(dot(normal, -u_sunDir), 0.0) * shadow;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_pointCount) break;
    vec3 d = u_pointPos[i].xyz - worldPos;
    float dist = length(d);
    float fall = clamp(1.0 - dist / u_pointPos[i].w, 0.0, 1.0);
    light += u_pointColor[i].rgb * max(dot(normal, d / max(dist, 1e-4)), 0.0) * fall * fall;
  }
  return light;
}

// The renderer compiles the scene's fog mode in (FOG_OFF, FOG_LINEAR, FOG_EXP, FOG_EXP2); a program
// built without one picks the mode from u_fogParams.
vec3 ApplyFog(vec3 color, vec3 worldPos) {
#if defined(FOG_OFF)
  return color;
#elif defined(FOG_LINEAR)
  float d = distance(worldPos, u_cameraPos);
  return mix(u_fogColor.rgb, color, clamp((u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 1e-4), 0.0, 1.0));
#elif defined(FOG_EXP)
  return mix(u_fogColor.rgb, color, exp(-u_fogParams.y * distance(worldPos, u_cameraPos)));
#elif defined(FOG_EXP2)
  float e = u_fogParams.y * distance(worldPos, u_cameraPos);
  return mix(u_fogColor.rgb, color, exp(-e * e));
#else
  int mode = int(u_fogParams.x + 0.5);
  if (mode == 0) return color;
  float d = distance(worldPos, u_cameraPos);
  float f;
  if (mode == 1)
    f = clamp((u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 1e-4), 0.0, 1.0);
  else if (mode == 2)
    f = exp(-u_fogParams.y * d);
  else
    f = exp(-(u_fogParams.y * d) * (u_fogParams.y * d));
  return mix(u_fogColor.rgb, color, f);
#endif
}
#endif
