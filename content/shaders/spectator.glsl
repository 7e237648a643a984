// Trackside figures: each part takes its garment colour ("Random_Color") or skin colour ("Skin_Color"), lit and hazed.
#ifdef VERTEX
out vec3 v_worldPos;
out vec3 v_normal;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = WorldNormal(model, a_normal);
  gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 Random_Color;
uniform vec4 Skin_Color;
in vec3 v_worldPos;
in vec3 v_normal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  vec3 albedo = Random_Color.rgb * Skin_Color.rgb;
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  fragColor = vec4(ApplyFog(albedo * Lighting(v_worldPos, n, shadow), v_worldPos), 1.0);
}
#endif
