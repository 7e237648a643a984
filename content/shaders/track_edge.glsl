// The road's edge warning: red and white stripes that run along the edge, brightest at the outer side,
// faded in by _AlphaMultiplier (0 at the lane limit, 2 at the outer edge) around _SplinePosition.
#ifdef VERTEX
out vec3 v_worldPos;
out vec2 v_uv;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_uv = a_uv;
  gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform float _AlphaMultiplier;
uniform float _SplinePosition;
in vec3 v_worldPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float stripe = step(0.5, fract(v_uv.y * 2.0 + v_uv.x * 0.5));
  vec3 c = mix(vec3(0.92, 0.16, 0.12), vec3(0.98, 0.96, 0.92), stripe);
  float a = clamp(_AlphaMultiplier * 0.5, 0.0, 1.0) * 0.8;
  if (a < 0.004) discard;
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
}
#endif
