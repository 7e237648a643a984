// The fullscreen pass after the cameras: exposure, contrast, saturation, tint, vignette and a colour
// lookup table (a strip of size squares, size x size each: red across a square, green up, blue picks it).
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform vec4 u_grade;  // exposure, contrast, saturation, vignette
uniform vec4 u_tint;
uniform vec2 lutParams;  // the table's size, strength
in vec2 v_uv;
out vec4 fragColor;

#ifdef LUT  // compiled in only when a table is set
uniform sampler2D lutTex;
vec3 LookUp(vec3 c) {
  float n = lutParams.x;
  float b = c.b * (n - 1.0);
  float b0 = floor(b), b1 = min(b0 + 1.0, n - 1.0);
  vec2 uv = vec2((c.r * (n - 1.0) + 0.5) / (n * n), (c.g * (n - 1.0) + 0.5) / n);
  vec3 lo = texture(lutTex, uv + vec2(b0 / n, 0.0)).rgb;
  vec3 hi = texture(lutTex, uv + vec2(b1 / n, 0.0)).rgb;
  return mix(lo, hi, b - b0);
}
#endif

void main() {
  vec3 c = texture(mainTex, v_uv).rgb * u_grade.x;
  c = (c - 0.5) * u_grade.y + 0.5;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, u_grade.z) * u_tint.rgb;
  vec2 d = v_uv - 0.5;
  c *= 1.0 - u_grade.w * smoothstep(0.2, 0.8, dot(d, d) * 2.0);
  c = clamp(c, 0.0, 1.0);
#ifdef LUT
  c = mix(c, LookUp(c), lutParams.y);
#endif
  fragColor = vec4(c, 1.0);
}
#endif
