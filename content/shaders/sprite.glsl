// Flat pictures in the world: sprites, billboards, world-space text, terrain details and flares.
// Colour times texture times vertex colour, with fog. Keywords: CUTOUT drops pixels below
// alphaCutoff (details drawn unsorted), LIT shades by the sun and ambient as if facing up,
// GLYPHS reads the texture's red channel as coverage (glyph atlases), ADDITIVE fades light with fog.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform sampler2D mainTex;
uniform float alphaCutoff;
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 t = texture(mainTex, v_uv);
#ifdef GLYPHS
  t = vec4(1.0, 1.0, 1.0, t.r);
#endif
  vec4 c = color * t * v_color;
#ifdef CUTOUT
  if (c.a < alphaCutoff) discard;
  c.a = 1.0;
#endif
#ifdef LIT
  float shadow = 1.0;
#ifdef RECEIVE_SHADOWS
  shadow = SunShadow(v_worldPos, vec3(0.0, 1.0, 0.0));
#endif
  c.rgb *= Lighting(v_worldPos, vec3(0.0, 1.0, 0.0), shadow);
#endif
#ifdef ADDITIVE
  vec3 fogged = ApplyFog(vec3(1.0), v_worldPos) - ApplyFog(vec3(0.0), v_worldPos);
  fragColor = vec4(c.rgb * fogged, c.a);
#else
  fragColor = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
#endif
}
#endif
