// The vertex stage of effects and flat surfaces (flames, particles, skid marks, sprites, unlit meshes,
// ghosts, spectators, the guide line and the track edges): the world position, uv, vertex colour and
// world normal go to the fragment stage, which reads those it needs.
#ifdef VERTEX
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = WorldNormal(model, a_normal);
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
#endif
