// Effects drawn from vertex colours: particles, trails and lines. Colour times texture times vertex
// colour, fading out towards the quality's alpha distance. Keywords: ADDITIVE fades the light away
// with fog instead of tinting it.
#define ALPHA_DISTANCE_FADE
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform sampler2D mainTex;
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 c = color * texture(mainTex, v_uv) * v_color;
#ifdef ADDITIVE
  vec3 fogged = ApplyFog(vec3(1.0), v_worldPos) - ApplyFog(vec3(0.0), v_worldPos);
  fragColor = vec4(c.rgb * fogged, c.a);
#else
  fragColor = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
#endif
}
#endif
