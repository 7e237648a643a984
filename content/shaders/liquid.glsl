// Liquid in a see-through tank: its surface tilts by _WobbleX and _WobbleZ (the slosh of the tank's
// movement) about the tank's middle, lit, and drawn a little see-through.
#ifdef VERTEX
uniform float _WobbleX;
uniform float _WobbleZ;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = ModelMatrix();
  vec3 p = a_position;
  // Only the top ring moves: up on one side, down on the other, by the slosh times its distance out,
  // never past a third of the way to the brim or the floor.
  float top = step(0.0, p.y);
  p.y += top * clamp((p.x * _WobbleX + p.z * _WobbleZ) * 2.0, -0.15, 0.15);
  vec4 world = model * vec4(p, 1.0);
  v_worldPos = world.xyz;
  v_normal = WorldNormal(model, a_normal);
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 color;
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = color.rgb * v_color.rgb * Lighting(v_worldPos, n, 1.0);
  fragColor = vec4(ApplyFog(c, v_worldPos), color.a);
}
#endif
