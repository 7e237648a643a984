// Drivers: cloth with a soft sheen at grazing angles and a woven grain, skin with a warm rim where the
// light wraps round, and with VISOR a glassy, sky-reflecting helmet visor. Sun with shadows, fog.
// The skin tone comes in through color.
#define OBJECT_SPACE
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform float _Sheen;  // 0 cloth-less (skin), up to 1 for satin
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_objPos;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  vec3 view = normalize(u_cameraPos - v_worldPos);
  float grazing = pow(1.0 - max(dot(view, n), 0.0), 3.0);
  vec3 albedo = color.rgb;
#ifdef VISOR
  vec3 r = reflect(-view, n);
  vec3 c = mix(albedo * Lighting(v_worldPos, n, shadow), SkyColor(r), 0.55 + 0.35 * grazing);
  c += u_sunColor * pow(max(dot(r, -u_sunDir), 0.0), 80.0) * shadow;
#else
  // A fine weave on cloth; none on skin.
  float weave = 1.0 - _Sheen * 0.06 * step(0.5, fract((v_objPos.x + v_objPos.y) * 90.0));
  vec3 c = albedo * weave * Lighting(v_worldPos, n, shadow);
  vec3 rimTint = _Sheen > 0.0 ? mix(albedo, vec3(1.0), 0.5) : albedo * vec3(1.1, 0.8, 0.7);
  c += rimTint * grazing * (_Sheen > 0.0 ? 0.35 * _Sheen : 0.25) * (0.4 + 0.6 * shadow);
#endif
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
#endif
