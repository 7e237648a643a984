// Car paint: _BaseColor over a flake texture (_FlakeMap, tiled by _FlakeTiling) that breaks the
// highlight into sparkle or dulls it to matte, a decal (_DecalMap in _DecalColor) projected from the
// body's own axes when "Triplanar_uv_s_for_decal" is above 0 (its value scales the projection, and
// Decal_Tiling the pattern) or laid by the mesh's uv when it is 0, and road dirt rising from the
// sills (_DirtPower up to shader_DirtMax, in _Color3). Sun with shadows, fog, and the world around
// mirrored from the scene's reflection cubemap (_ReflectionProbe; the sky where it saw nothing).
#define OBJECT_SPACE
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform vec4 _BaseColor;
uniform sampler2D _FlakeMap;
uniform vec4 _FlakeTiling;
uniform sampler2D _DecalMap;
uniform vec4 _DecalColor;
uniform float Triplanar_uv_s_for_decal;
uniform float Decal_Tiling;
uniform float reflectivity;
uniform float _DirtPower;
uniform float shader_DirtMax;
uniform vec4 _Color3;
uniform samplerCube _ReflectionProbe;
uniform float _dirtSmoothness;
uniform float _DirtNormalStrenght;
in vec3 v_worldPos;
in vec3 v_objPos;
in vec3 v_objNormal;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

// The renderer defines HAS_DecalMap and HAS_FlakeMap when those are set: without them there is no
// decal and the flakes are neutral.
vec4 Decal() {
#ifndef HAS_DecalMap
  return vec4(0.0);
#else
  float tiling = Decal_Tiling > 0.0 ? Decal_Tiling : 0.2;
  if (Triplanar_uv_s_for_decal <= 0.0) return texture(_DecalMap, v_uv / tiling);
  // Three projections blended by the body normal; the sides carry the pattern along the car.
  vec3 w = pow(abs(normalize(v_objNormal)), vec3(4.0));
  w /= (w.x + w.y + w.z);
  vec3 p = v_objPos * (Triplanar_uv_s_for_decal / (tiling * 5.0));
  vec4 side = texture(_DecalMap, p.zy + 0.5);
  vec4 top = texture(_DecalMap, p.xz + 0.5);
  vec4 front = texture(_DecalMap, p.xy + 0.5);
  return side * w.x + top * w.y + front * w.z;
#endif
}

void main() {
  vec3 paint = (_BaseColor.a > 0.0 ? _BaseColor.rgb : color.rgb) * v_color.rgb;
#ifdef HAS_FlakeMap
  vec2 flakeTiling = _FlakeTiling.xy == vec2(0.0) ? vec2(1.0) : _FlakeTiling.xy;
  vec3 flakes = texture(_FlakeMap, v_uv * flakeTiling * 4.0).rgb;
#else
  vec3 flakes = vec3(0.3, 0.7, 0.0);
#endif
  float sparkle = flakes.r, gloss = flakes.g;
  vec4 decal = Decal();
  vec3 decalColor = _DecalColor.a > 0.0 ? _DecalColor.rgb : vec3(1.0);
  vec3 albedo = mix(paint, decal.rgb * decalColor, decal.a);
  // Dirt climbs from the sills as it builds up.
  float dirtLine = clamp(_DirtPower, 0.0, shader_DirtMax > 0.0 ? shader_DirtMax : 1.0);
  float dirt = dirtLine * smoothstep(0.9, 0.2, v_objPos.y);
  albedo = mix(albedo, _Color3.rgb, dirt);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  vec3 c = albedo * Lighting(v_worldPos, n, shadow);
  float shine = max(reflectivity, 0.2) * gloss * (1.0 - dirt * (1.0 - _dirtSmoothness));
  vec3 view = normalize(v_worldPos - u_cameraPos);
  vec3 r = reflect(view, n);
  float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(-view, n), 0.0), 4.0);
  vec4 probe = texture(_ReflectionProbe, CubeDirection(r));
  c = mix(c, mix(SkyColor(r), probe.rgb, probe.a), shine * u_reflection * fresnel);
  c += u_sunColor * pow(max(dot(r, -u_sunDir), 0.0), mix(16.0, 96.0, gloss)) * shine * shadow * (0.6 + sparkle);
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
#endif
