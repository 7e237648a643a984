// Instanced grass tufts: swaying in the wind, shaded by the ground's normal, darkened by the patch's
// sun-shadow coverage, fading out towards the small-foliage distance.
#ifdef VERTEX
out vec3 v_worldPos;
out vec4 v_color;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  // A blade's point sways by its height in the tuft, its root not at all.
  float sway = clamp(a_position.y * 2.0, 0.0, 1.0) * 0.08 * sin(u_time * 2.1 + world.x * 0.35 + world.z * 0.27);
  world.x += sway;
  world.z += sway * 0.6;
  v_worldPos = world.xyz;
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 color;
uniform vec4 _mblock_TerrainNormal;
uniform vec4 _mblock_TerrainColor;
uniform float _mblock_ShadowCoverage;
uniform float _FoliageFadeStart;
uniform float _FoliageFadeDistance;
in vec3 v_worldPos;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec3 n = length(_mblock_TerrainNormal.xyz) > 0.0 ? normalize(_mblock_TerrainNormal.xyz) : vec3(0.0, 1.0, 0.0);
  vec3 albedo = color.rgb * v_color.rgb * _mblock_TerrainColor.rgb;
  float lit = 1.0 - 0.7 * clamp(_mblock_ShadowCoverage, 0.0, 1.0);
  vec3 c = albedo * Lighting(v_worldPos, n, lit);
  float d = distance(v_worldPos, u_cameraPos);
  float fade = _FoliageFadeDistance > 0.0 ? clamp((_FoliageFadeStart + _FoliageFadeDistance - d) / _FoliageFadeDistance, 0.0, 1.0) : 1.0;
  if (fade < 0.02) discard;
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
#endif
