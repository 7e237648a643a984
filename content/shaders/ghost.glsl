// A replayed ghost: the car without paint, a cool see-through shell with a bright rim, faded by _Alpha
// (0 hides it, 1 shows it at its full ghostly strength). Alpha blended, lit by the sun, with fog.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform float _Alpha;
uniform vec4 color;
in vec3 v_worldPos;
in vec3 v_normal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 view = normalize(u_cameraPos - v_worldPos);
  float rim = pow(1.0 - max(dot(view, n), 0.0), 2.0);
  vec3 tint = color.rgb * (0.55 + 0.45 * max(dot(n, -u_sunDir), 0.0));
  vec3 c = mix(tint, vec3(0.85, 0.95, 1.0), rim);
  float a = clamp(_Alpha, 0.0, 1.0) * (0.35 + 0.5 * rim);
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
}
#endif
