// Trackside figures: each part takes its garment colour ("Random_Color") or skin colour ("Skin_Color"), lit and hazed.
#include "effect_vertex.glsl"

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
