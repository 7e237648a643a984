// The vertex stage of meshes: lit surfaces, terrain, car paint, drivers, car glows and ground pools,
// and effects and flat surfaces (flames, particles, skid marks, sprites, unlit meshes, ghosts,
// spectators, the guide line and the track edges). The world position, uv, vertex colour and world
// normal go to the fragment stage, which reads those it needs; a shader that defines OBJECT_SPACE
// before including this also gets the position and normal in the mesh's own axes. Instanced scenery
// (trees, rocks, fences) beyond the quality's tree distance is folded away, at a vertex's cost.
#ifdef VERTEX
#ifdef INSTANCED
uniform float _TreeDistance;
#endif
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
#ifdef INSTANCED
  // Behind the far plane: the whole instance is clipped.
  if (_TreeDistance > 0.0 && distance(model[3].xyz, u_cameraPos) > _TreeDistance) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
#endif
}
#endif
