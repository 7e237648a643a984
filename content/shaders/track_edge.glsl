// The road's edge warning: red and white stripes that run along the edge, brightest at the outer side,
// faded in by _AlphaMultiplier (0 at the lane limit, 2 at the outer edge) around _SplinePosition.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform float _AlphaMultiplier;
uniform float _SplinePosition;
in vec3 v_worldPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float stripe = step(0.5, fract(v_uv.y * 2.0 + v_uv.x * 0.5));
  vec3 c = mix(vec3(0.92, 0.16, 0.12), vec3(0.98, 0.96, 0.92), stripe);
  float a = clamp(_AlphaMultiplier * 0.5, 0.0, 1.0) * 0.8;
  if (a < 0.004) discard;
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
}
#endif
