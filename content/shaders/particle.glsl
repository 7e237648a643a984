// Effects drawn from vertex colours: particles, trails and lines. Colour times texture times vertex
// colour, fading out towards the quality's alpha distance. Keywords: ADDITIVE fades the light away
// with fog instead of tinting it.
#ifdef VERTEX
uniform float _alphaDistance;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = ModelMatrix() * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_uv = a_uv;
  v_color = a_color;
  // Gone over the last fifth of the alpha distance: a vertex's work, none for a pixel.
  if (_alphaDistance > 0.0)
    v_color.a *= clamp((_alphaDistance - distance(world.xyz, u_cameraPos)) / (0.2 * _alphaDistance), 0.0, 1.0);
  gl_Position = u_viewProj * world;
}
#endif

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
