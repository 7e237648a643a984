// The canvas overlay: textured, tinted triangles in screen pixels (y up).
#ifdef VERTEX
uniform vec2 u_screen;
layout(location = 6) in vec2 a_canvasPos;
layout(location = 7) in vec2 a_canvasUv;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_canvasPos / u_screen * 2.0 - 1.0, 0.0, 1.0);
  v_uv = a_canvasUv;
  v_color = a_color;
}
#endif

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform int u_mode;       // 0 normal, 1 greyscale, 2 additive, 3 text, 4 blurred, 5 video
uniform vec4 u_chromaKey;  // alpha 0: no key
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 t = texture(mainTex, v_uv);
  if (u_mode == 3) t = vec4(1.0, 1.0, 1.0, t.r);
  if (u_mode == 5 && u_chromaKey.a > 0.0) t.a *= smoothstep(0.1, 0.3, distance(t.rgb, u_chromaKey.rgb));
  vec4 c = t * v_color;
  if (u_mode == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  fragColor = c;
}
#endif
