// Depth of field, cheaply: what lies beyond the focus distance is blurred over a disc that grows
// with depth, to blurRadius pixels at focusRange metres past the focus.
#include "fullscreen_vertex.glsl"

#ifdef FRAGMENT
uniform sampler2D mainTex;
uniform sampler2D depthTex;
uniform vec4 clipPlanes;  // near, far, 1 when orthographic
uniform vec2 texelSize;
uniform float focusDistance;
uniform float focusRange;
uniform float blurRadius;
in vec2 v_uv;
out vec4 fragColor;

float Distance(vec2 uv) {
  float d = texture(depthTex, uv).r;
  float n = clipPlanes.x, f = clipPlanes.y;
  if (clipPlanes.z > 0.5) return mix(n, f, d);
  float z = d * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - z * (f - n));
}

float Blur(vec2 uv) { return clamp((Distance(uv) - focusDistance) / max(focusRange, 1e-3), 0.0, 1.0); }

void main() {
  float own = Blur(v_uv);
  vec4 sum = texture(mainTex, v_uv);
  float weight = 1.0;
  if (own > 0.0) {
    // Twelve taps on two rings; a tap that is itself in focus (a sharp thing in front) is left out.
    for (int i = 0; i < 12; ++i) {
      float a = float(i) * 0.5236 + (i >= 6 ? 0.2618 : 0.0);
      float r = i >= 6 ? 1.0 : 0.5;
      vec2 uv = v_uv + vec2(cos(a), sin(a)) * r * own * blurRadius * texelSize;
      float w = Blur(uv);
      sum += texture(mainTex, uv) * w;
      weight += w;
    }
  }
  fragColor = vec4(sum.rgb / weight, 1.0);
}
#endif
