// Diffuse lit surface: colour times texture times vertex colour, sun with shadows, point lights, fog.
// Keywords: EMISSION adds emissionColor unlit.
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

#ifdef FRAGMENT
uniform vec4 color;
uniform sampler2D mainTex;
uniform vec4 mainTexScale;  // xy tiling, zw offset
uniform vec4 emissionColor;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec2 uv = v_uv * (mainTexScale.xy == vec2(0.0) ? vec2(1.0) : mainTexScale.xy) + mainTexScale.zw;
  vec4 albedo = color * texture(mainTex, uv) * v_color;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  vec3 c = albedo.rgb * Lighting(v_worldPos, n, shadow);
#ifdef EMISSION
  c += emissionColor.rgb;
#endif
  fragColor = vec4(ApplyFog(c, v_worldPos), albedo.a);
}
#endif
