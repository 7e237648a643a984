// The canvas: textured, tinted triangles in screen pixels (y up), or, inside a camera's pass, in a
// canvas's own plane placed in the world by u_model.
#ifdef VERTEX
uniform vec2 u_screen;
uniform int u_inScene;  // 1: the positions are plane units placed by u_model and seen by the camera
layout(location = 6) in vec2 a_canvasPos;
layout(location = 7) in vec2 a_canvasUv;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_plane;
void main() {
  if (u_inScene == 1)
    gl_Position = u_viewProj * (u_model * vec4(a_canvasPos, 0.0, 1.0));
  else
    gl_Position = vec4(a_canvasPos / u_screen * 2.0 - 1.0, 0.0, 1.0);
  v_uv = a_canvasUv;
  v_color = a_color;
  v_plane = a_canvasPos;
}
#endif

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform int u_mode;       // 0 normal, 1 greyscale, 2 additive, 3 text, 4 blurred, 5 video
uniform vec4 u_chromaKey;  // alpha 0: no key
uniform vec4 u_clipRect;   // min x, min y, max x, max y in plane units; used when max > min
in vec2 v_uv;
in vec4 v_color;
in vec2 v_plane;
out vec4 fragColor;
void main() {
  if (u_clipRect.z > u_clipRect.x &&
      (v_plane.x < u_clipRect.x || v_plane.y < u_clipRect.y || v_plane.x > u_clipRect.z || v_plane.y > u_clipRect.w))
    discard;
  vec4 t = texture(mainTex, v_uv);
  if (u_mode == 3) t = vec4(1.0, 1.0, 1.0, t.r);
  if (u_mode == 5 && u_chromaKey.a > 0.0) t.a *= smoothstep(0.1, 0.3, distance(t.rgb, u_chromaKey.rgb));
  vec4 c = t * v_color;
  if (u_mode == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  fragColor = c;
}
#endif
