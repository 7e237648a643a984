// Skid marks: ribbons on the ground whose opacity comes from the vertex alpha, tinted per surface by
// _Color. The edges of a ribbon fade out and a fine tread shows along it. Alpha blended, with fog.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 _Color;
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  float edge = smoothstep(0.0, 0.2, v_uv.x) * smoothstep(1.0, 0.8, v_uv.x);
  float tread = 0.75 + 0.25 * step(0.5, fract(v_uv.x * 4.0));
  float a = v_color.a * _Color.a * edge * tread;
  fragColor = vec4(ApplyFog(_Color.rgb, v_worldPos), a);
}
#endif
