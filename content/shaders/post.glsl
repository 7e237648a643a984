// The fullscreen pass after the cameras: exposure, contrast, saturation, tint and vignette.
#ifdef VERTEX
out vec2 v_uv;
void main() {
  gl_Position = FullscreenPosition();
  v_uv = FullscreenUv();
}
#endif

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform vec4 u_grade;  // exposure, contrast, saturation, vignette
uniform vec4 u_tint;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec3 c = texture(mainTex, v_uv).rgb * u_grade.x;
  c = (c - 0.5) * u_grade.y + 0.5;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, u_grade.z) * u_tint.rgb;
  vec2 d = v_uv - 0.5;
  c *= 1.0 - u_grade.w * smoothstep(0.2, 0.8, dot(d, d) * 2.0);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
#endif
