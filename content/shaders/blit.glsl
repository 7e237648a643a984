// Copies a texture over the whole target.
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(mainTex, v_uv); }
#endif
