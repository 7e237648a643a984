// Boost flames: line strips from the exhausts, coloured along their length by the vertex colour, with
// a hot core down the middle of the strip. _Alpha fades the whole flame. Drawn additively.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform float _Alpha;
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  float across = 1.0 - abs(v_uv.y - 0.5) * 2.0;
  float flicker = 0.85 + 0.15 * sin(u_time * 60.0 + v_uv.x * 20.0);
  float core = smoothstep(0.0, 0.6, across);
  vec3 c = mix(v_color.rgb, vec3(1.0, 0.97, 0.85), core * 0.5) * flicker;
  float a = v_color.a * core * _Alpha;
  vec3 fogged = ApplyFog(vec3(1.0), v_worldPos) - ApplyFog(vec3(0.0), v_worldPos);
  fragColor = vec4(c * fogged * a, a);
}
#endif
