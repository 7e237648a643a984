// The gradient sky behind everything: bottom, horizon and top colours by the view ray's height, and a sun glow.
#ifdef VERTEX
out vec2 v_ndc;
void main() {
  // At the far plane, so that drawn after the opaque geometry it fills only what that leaves uncovered.
  gl_Position = vec4(FullscreenPosition().xy, 1.0, 1.0);
  v_ndc = gl_Position.xy;
}
#endif

#ifdef FRAGMENT
uniform mat4 u_invViewProj;
in vec2 v_ndc;
out vec4 fragColor;
void main() {
  vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = SkyColor(dir);
  float glow = max(dot(dir, -u_sunDir), 0.0);
  c += u_sunColor * (pow(glow, 400.0) * 2.0 + pow(glow, 12.0) * 0.15);
  fragColor = vec4(c, 1.0);
}
#endif
