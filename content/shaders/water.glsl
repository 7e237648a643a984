// Shallow water: moving ripples, a fresnel mirror of what surrounds it (the water's own reflection
// bake, _LocalWaterReflection, or else the scene's, _ReflectionProbe; the sky where they saw nothing),
// a sun glint and see-through edges. Keywords: RIVER_VARIANT streams the ripples, USE_SPECULAR adds the glint.
#ifdef VERTEX
out vec3 v_worldPos;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#ifdef HAS_LocalWaterReflection
uniform samplerCube _LocalWaterReflection;
#define REFLECTION _LocalWaterReflection
#else
uniform samplerCube _ReflectionProbe;
#define REFLECTION _ReflectionProbe
#endif
uniform float _DetailsFadeStartDistance;
in vec3 v_worldPos;
out vec4 fragColor;
void main() {
  vec2 p = v_worldPos.xz;
#ifdef RIVER_VARIANT
  p.y -= u_time * 1.5;
#endif
  float w1 = sin(p.x * 1.7 + u_time * 1.3) * cos(p.y * 1.3 - u_time * 0.9);
  float w2 = sin(p.x * 3.1 - p.y * 2.3 + u_time * 2.2);
  vec3 n = normalize(vec3(w1 * 0.12 + w2 * 0.05, 1.0, w2 * 0.08));
  vec3 view = normalize(v_worldPos - u_cameraPos);
  vec3 r = reflect(view, n);
  float fresnel = 0.2 + 0.8 * pow(1.0 - max(dot(-view, n), 0.0), 3.0);
  vec3 deep = vec3(0.12, 0.28, 0.32);
  vec4 probe = texture(REFLECTION, CubeDirection(r));
  vec3 sky = mix(SkyColor(r), probe.rgb, probe.a);
  vec3 c = mix(deep * (u_ambient + u_sunColor * 0.5), sky, fresnel);
#ifdef USE_SPECULAR
  c += u_sunColor * pow(max(dot(r, -u_sunDir), 0.0), 80.0) * 1.5;
#endif
  fragColor = vec4(ApplyFog(c, v_worldPos), 0.78);
}
#endif
