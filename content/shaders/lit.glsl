// Diffuse lit surface: colour times texture times vertex colour, sun with shadows, point lights, fog.
// reflectivity (0..1) mirrors the sky and adds a sun highlight, for paint and glass.
// Keywords: EMISSION adds emissionColor unlit.
#include "effect_vertex.glsl"

#ifdef FRAGMENT
uniform vec4 color;
uniform sampler2D mainTex;
uniform vec4 mainTexScale;  // xy tiling, zw offset
uniform vec4 emissionColor;
uniform float reflectivity;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec2 uv = v_uv * (mainTexScale.xy == vec2(0.0) ? vec2(1.0) : mainTexScale.xy) + mainTexScale.zw;
  vec4 albedo = color * texture(mainTex, uv) * v_color;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef RECEIVE_SHADOWS
  float shadow = SunShadow(v_worldPos, n);
#else
  float shadow = 1.0;
#endif
  vec3 c = albedo.rgb * Lighting(v_worldPos, n, shadow);
  if (reflectivity > 0.0) {
    vec3 view = normalize(v_worldPos - u_cameraPos);
    vec3 r = reflect(view, n);
    float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(-view, n), 0.0), 4.0);
    c = mix(c, SkyColor(r), reflectivity * u_reflection * fresnel);
    c += u_sunColor * pow(max(dot(r, -u_sunDir), 0.0), 64.0) * reflectivity * shadow;
  }
#ifdef EMISSION
  c += emissionColor.rgb;
#endif
  fragColor = vec4(ApplyFog(c, v_worldPos), albedo.a);
}
#endif
