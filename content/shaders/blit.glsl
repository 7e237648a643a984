// Copies a texture over the whole target.
#ifdef VERTEX
out vec2 v_uv;
void main() {
  gl_Position = FullscreenPosition();
  v_uv = FullscreenUv();
}
#endif

#ifdef FRAGMENT
uniform sampler2D mainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(mainTex, v_uv); }
#endif
