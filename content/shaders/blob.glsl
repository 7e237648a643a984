// Soft pools on the ground under a car. The shadow (default) darkens the ground towards _Color by
// _Intensity; with LIGHT it is the headlights' pool, _BlobColor added at _BlobIntensity. Both fade
// from the middle to the rim of their quad.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 _Color;
uniform float _Intensity;
uniform vec4 _BlobColor;
uniform float _BlobIntensity;
in vec3 v_worldPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec2 d = (v_uv - 0.5) * 2.0;
  float pool = 1.0 - smoothstep(0.2, 1.0, length(d));
#ifdef LIGHT
  vec3 fogged = ApplyFog(vec3(1.0), v_worldPos) - ApplyFog(vec3(0.0), v_worldPos);
  fragColor = vec4(_BlobColor.rgb * fogged * pool * _BlobIntensity, pool * _BlobIntensity);
#else
  fragColor = vec4(_Color.rgb, pool * clamp(_Intensity, 0.0, 1.0));
#endif
}
#endif
