// Track feature overlays on the road: boost pads, corner bands, downhill landing lines and mud pits.
// The vertex colour is the marking's own colour, _BaseColor tints it and its alpha fades it; an alpha
// above 1 washes the marking to white (a pad's flash). Bands run along v, repeated _Scale.y times and
// scrolled by _FaderOffset; with FADER, _FaderMap's red gives the bands' brightness (a pad swaps it
// for its landing map once taken). _OutlineAlpha lights the marking's side edges. With MUD, only the
// tyre tracks painted into _SplatMap show, as dark wet grooves.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 _BaseColor;
uniform float _FaderOffset;
uniform float _OutlineAlpha;
uniform vec4 _Scale;
#ifdef MUD
uniform sampler2D _SplatMap;
#endif
#ifdef FADER
uniform sampler2D _FaderMap;
#endif
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
#ifdef MUD
  // Tyres press the mud into dark wet grooves: even a light pass darkens it, and the tracks of many
  // passes grow darker still. The map's soft edges keep the grooves from looking stamped on.
  float tracks = clamp(texture(_SplatMap, v_uv).r, 0.0, 1.0);
  float groove = smoothstep(0.03, 0.6, tracks);
  vec3 c = _BaseColor.rgb * v_color.rgb * mix(0.9, 0.55, groove);
  float a = groove * clamp(_BaseColor.a, 0.0, 1.0) * v_color.a;
  if (a < 0.004) discard;
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
#else
  float repeat = _Scale.y == 0.0 ? 1.0 : _Scale.y;
#ifdef FADER
  float band = texture(_FaderMap, vec2(v_uv.x, v_uv.y * repeat + _FaderOffset)).r;
#else
  float band = 0.6 + 0.4 * smoothstep(0.15, 0.85, fract(v_uv.y * repeat + _FaderOffset));
#endif
  float edge = 1.0 - smoothstep(0.0, 0.2, min(v_uv.x, 1.0 - v_uv.x));
  float outline = edge * clamp(_OutlineAlpha, 0.0, 1.0);
  float flash = clamp((_BaseColor.a - 1.0) / 5.0, 0.0, 1.0);
  vec3 c = mix(v_color.rgb * _BaseColor.rgb * band, vec3(1.0), flash) + vec3(outline * 0.6);
  float a = clamp(_BaseColor.a, 0.0, 1.0) * v_color.a * max(band, outline);
  if (a < 0.004) discard;
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
#endif
}
#endif
