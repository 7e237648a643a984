// Stamps a brush into a paint target: a rectangle placed by u_model, the brush's coverage (red times
// alpha) times strength. REPLACE moves the target toward strength by the coverage instead.
#ifdef VERTEX
out vec2 v_uv;
void main() {
  // A strip of four corners: (0, 0), (1, 0), (0, 1), (1, 1).
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  v_uv = corner;
  gl_Position = u_model * vec4(corner, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform float strength;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 brush = texture(mainTex, v_uv);
  float coverage = brush.r * brush.a;
#ifdef REPLACE
  fragColor = vec4(vec3(strength), coverage);
#else
  fragColor = vec4(coverage * strength);
#endif
}
#endif
