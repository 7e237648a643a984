// One direction of a separable Gaussian blur.
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform vec2 u_step;  // one texel along the blur direction
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 c = texture(mainTex, v_uv) * 0.227;
  c += (texture(mainTex, v_uv + u_step * 1.385) + texture(mainTex, v_uv - u_step * 1.385)) * 0.316;
  c += (texture(mainTex, v_uv + u_step * 3.231) + texture(mainTex, v_uv - u_step * 3.231)) * 0.070;
  fragColor = vec4(c.rgb, 1.0);
}
#endif
