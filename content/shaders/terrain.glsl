// Shaped ground and road: vertex colour broken up by a fine grain noise, lit with sun shadows, hazed.
// _Detail (0..1) scales the grain; _MediumDetailUV moves it (drifting sand and snow).
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform float _Detail;
uniform float _MediumDetailUV;  // shifts the grain, in units of 4 m along x and 2.5 m along z
uniform float _BaseMapDistance;
uniform float _TerrainFullDetailFadeStart;
uniform float _TerrainFullDetailFadeDistance;
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
out vec4 fragColor;
// A hash without sine, which a software rasteriser pays dearly for.
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
// Smooth value noise in 0..1, so the grain has no square cells.
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
  vec3 n = normalize(v_normal);
  float grain = 0.0;
#ifndef LOW_QUALITY_ON  // the Low tier has no grain
  // The grain is gone by 60 m on a phone's screen, and never reaches past the quality's base-map
  // distance; its fine half ends with the weather's full-detail fade.
  float d = distance(v_worldPos, u_cameraPos);
  float near = clamp(1.0 - d / min(60.0, _BaseMapDistance > 0.0 ? _BaseMapDistance : 60.0), 0.0, 1.0);
  if (near > 0.0) {
    vec2 q = v_worldPos.xz + vec2(4.0, 2.5) * _MediumDetailUV;
    float fine = _TerrainFullDetailFadeDistance > 0.0
                     ? clamp((_TerrainFullDetailFadeStart + _TerrainFullDetailFadeDistance - d) / _TerrainFullDetailFadeDistance, 0.0, 1.0)
                     : 1.0;
    float g = (Noise(q * 0.8) - 0.5) * 0.6;
    if (fine > 0.0) g += (Noise(q * 3.3) - 0.5) * 0.4 * fine;
    grain = g * 0.09 * (0.4 + _Detail) * near;
  }
#endif
  vec3 albedo = color.rgb * v_color.rgb * (1.0 + grain);
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  vec3 c = albedo * Lighting(v_worldPos, n, shadow);
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
#endif
