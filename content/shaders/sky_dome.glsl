// The sky dome around the camera: the weather's sky picture by height, the three horizon tints by
// direction (left, right, behind the sun), and a soft sun disc, scaled by _Exposure. Drawn first,
// behind everything.
#ifdef VERTEX
out vec3 v_dir;
void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  v_dir = world.xyz - u_cameraPos;
  gl_Position = (u_viewProj * world).xyww;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _SkyTexture;
uniform vec4 _HorizonColorLeft;
uniform vec4 _HorizonColorRight;
uniform vec4 _HorizonColorBack;
uniform vec4 _SunDiscColor;
uniform float _SunDiscSpread;
uniform float _Exposure;  // 1 as made; the tutorial's pauses dim it
in vec3 v_dir;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(v_dir);
  vec3 c = texture(_SkyTexture, vec2(0.5, clamp(dir.y * 0.5 + 0.5, 0.01, 0.99))).rgb;
  vec3 toSun = normalize(vec3(-u_sunDir.x, 0.0, -u_sunDir.z) + vec3(1e-4));
  vec3 across = normalize(vec3(dir.x, 0.0, dir.z) + vec3(1e-4));
  float facing = dot(across, toSun);
  float side = dot(across, normalize(cross(vec3(0.0, 1.0, 0.0), toSun)));
  // Towards the sun the left and right tints, away from it the back tint, blended without a seam.
  vec3 sunward = mix(_HorizonColorLeft.rgb, _HorizonColorRight.rgb, side * 0.5 + 0.5);
  vec3 tint = mix(_HorizonColorBack.rgb, sunward, smoothstep(-0.35, 0.35, facing));
  float nearHorizon = pow(1.0 - clamp(abs(dir.y) * 2.5, 0.0, 1.0), 2.0);
  c = mix(c, tint, nearHorizon * 0.55);
  float glow = max(dot(dir, -u_sunDir), 0.0);
  float spread = max(_SunDiscSpread, 1.0);
  c += _SunDiscColor.rgb * (pow(glow, 600.0) * 3.0 + pow(glow, 600.0 / spread) * 0.35);
  fragColor = vec4(c * _Exposure, 1.0);
}
#endif
