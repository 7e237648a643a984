// The steering guide line on the road: its texture scrolls along (_Offset.x) and shifts across (_Offset.y),
// scaled along by _Scale.x; _BaseColor's alpha fades it. Without a texture, a soft band with dashes.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _Offset;
uniform vec4 _Scale;
in vec3 v_worldPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float scale = _Scale.x == 0.0 ? 1.0 : _Scale.x;
  vec2 uv = vec2(v_uv.x + _Offset.y, v_uv.y * scale + _Offset.x);
  float across = 1.0 - abs(uv.x - 0.5) * 2.0;
  vec4 t = texture(_BaseMap, uv);
  float band = smoothstep(0.0, 0.35, across) * (0.6 + 0.4 * step(0.5, fract(uv.y)));
  float a = _BaseColor.a * t.a * band;
  if (a < 0.004) discard;
  fragColor = vec4(ApplyFog(_BaseColor.rgb * t.rgb, v_worldPos), a);
}
#endif
