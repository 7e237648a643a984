// Unlit: colour times texture times vertex colour, with fog.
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
  fragColor = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
}
#endif
