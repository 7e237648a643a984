// The vertex stage of full-screen passes (copies, blurs, the post pass and its effects): one triangle
// over the whole target, with the target's uv for the fragment stage.
#ifdef VERTEX
out vec2 v_uv;
void main() {
  gl_Position = FullscreenPosition();
  v_uv = FullscreenUv();
}
#endif
