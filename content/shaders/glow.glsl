// Car glows: a soft pool under the car for drifts and air control, and with FLOW the bands of light
// that stream over the car while nitro burns or a pickup is collected. Colour and opacity come from
// _BaseColor; _Offset scrolls the bands. Drawn additively, fading with fog.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor;
uniform vec4 _Offset;
in vec3 v_worldPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
#ifdef FLOW
  // Chevrons running towards the tail, brightest at their leading edge, soft at the panel's rims.
  float band = fract(v_uv.y * 3.0 + abs(v_uv.x - 0.5) * 0.8 + _Offset.y + _Offset.x);
  float light = pow(band, 3.0) * smoothstep(0.0, 0.25, v_uv.x) * smoothstep(1.0, 0.75, v_uv.x);
  light *= smoothstep(0.0, 0.15, v_uv.y) * smoothstep(1.0, 0.8, v_uv.y);
#else
  // A pool that fades from the middle to the rim.
  vec2 d = (v_uv - 0.5) * 2.0;
  float light = 1.0 - smoothstep(0.15, 1.0, length(d));
#endif
  vec3 fogged = ApplyFog(vec3(1.0), v_worldPos) - ApplyFog(vec3(0.0), v_worldPos);
  fragColor = vec4(_BaseColor.rgb * fogged * light * _BaseColor.a, light * _BaseColor.a);
}
#endif
