// The vertex stage of meshes: lit surfaces, terrain, car paint, drivers, car glows and ground pools,
// and effects and flat surfaces (flames, particles, skid marks, sprites, unlit meshes, ghosts,
// spectators, the guide line and the track edges). The world position, uv, vertex colour and world
// normal go to the fragment stage, which reads those it needs; a shader that defines OBJECT_SPACE
// before including this also gets the position and normal in the mesh's own axes.
#ifdef VERTEX
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef OBJECT_SPACE
out vec3 v_objPos;
out vec3 v_objNormal;
#endif
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = WorldNormal(model, a_normal);
  v_uv = a_uv;
  v_color = a_color;
#ifdef OBJECT_SPACE
  v_objPos = a_position;
  v_objNormal = a_normal;
#endif
  gl_Position = u_viewProj * world;
}
#endif
