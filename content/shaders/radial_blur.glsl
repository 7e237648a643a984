// Radial blur: the picture smeared towards a centre (speed, impacts), more so away from it.
// Drawn in stages (PASS0 blurs a downsampled copy a step further; PASS1 mixes the blurred copy
// "_BlurTex" over the camera's picture by "_BlurAmount" where the mask "_MaskTex" allows it), or in one
// pass with neither keyword.
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform vec2 center;
uniform float strength;  // 0..1, the share of the way to the centre the last tap reaches
in vec2 v_uv;
out vec4 fragColor;

#ifdef PASS1
uniform sampler2D _BlurTex;
uniform sampler2D _MaskTex;
uniform float _BlurAmount;
void main() {
  vec3 sharp = texture(mainTex, v_uv).rgb;
  vec3 blurred = texture(_BlurTex, v_uv).rgb;
  float k = clamp(_BlurAmount, 0.0, 1.0) * texture(_MaskTex, v_uv).r;
  fragColor = vec4(mix(sharp, blurred, k), 1.0);
}
#else
void main() {
  vec3 sum = vec3(0.0);
#ifdef PASS0
  // One step of a stage: six taps, the stages together reach the whole way.
  for (int i = 0; i < 6; ++i) sum += texture(mainTex, mix(v_uv, center, strength * float(i) / 6.0)).rgb;
  fragColor = vec4(sum / 6.0, 1.0);
#else
  for (int i = 0; i < 8; ++i) sum += texture(mainTex, mix(v_uv, center, strength * float(i) / 8.0)).rgb;
  fragColor = vec4(sum / 8.0, 1.0);
#endif
}
#endif
#endif
