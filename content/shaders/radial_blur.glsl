// Radial blur: the picture smeared towards a centre (speed, impacts), more so away from it.
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform vec2 center;
uniform float strength;  // 0..1, the share of the way to the centre the last tap reaches
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 8; ++i) sum += texture(mainTex, mix(v_uv, center, strength * float(i) / 8.0)).rgb;
  fragColor = vec4(sum / 8.0, 1.0);
}
#endif
