/*
 * Implements scalar, vector and quaternion helpers over glm types, along with damped motion and
 * gradient noise. Several functions return early on degenerate input, such as a zero-length
 * vector, because the formula below would divide by it. Rotations are built through AngleAxis or
 * from matrices and normalised, and the two-quaternion functions treat q and -q as the same turn.
 * The functions keep no state of their own; the SmoothDamp family carries its velocity in a
 * variable the caller passes by reference.
 */
#include "engine/core/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfenv>

namespace dravik {

// Works for reversed ranges too: a = 10, b = 0, v = 8 gives -2 / -10 = 0.2.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float len = Magnitude(d);
  // The zero test matters for a negative maxDistance, where d / len would otherwise divide by
  // zero.
  if (len <= maxDistance || len == 0) return target;
  return current + d / len * maxDistance;
}

// Floor makes negative t wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
// rounding, so the result can equal length itself.
float Repeat(float t, float length) {
  if (length == 0) return 0;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10, -340 wraps to 20; from 10 to 350, 340 is above 180 and becomes -20. An exact
// half turn stays +180.
float DeltaAngle(float from, float to) {
  float d = Repeat(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result isn't wrapped: from 350 to 10 at t = 1 it is 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Rises to length and falls back over a period of twice length: with length 3, t = 4 gives 3 - |4
// - 3| = 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  // The tolerance is relative to the larger magnitude, with a floor of 8e-6 that applies until
  // that magnitude passes 8.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

int RoundToInt(float v) { return static_cast<int>(Round(v)); }

float Round(float v) {
  // The default rounding mode takes halves to the even neighbour.
  return std::nearbyint(v);
}

int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength && sq > 0) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  float sq = SqrMagnitude(onNormal);
  if (sq < EPSILON * EPSILON) return Vec3(0);
  // Dividing by the squared length lets onNormal have any length: (3,4,0) on (2,0,0) is (2,0,0) *
  // 6 / 4 = (3,0,0).
  return onNormal * glm::dot(v, onNormal) / sq;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * RAD2DEG;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axisDir) {
  float a = Angle(from, to);
  // The sign follows the cross product: RIGHT to UP about FORWARD is +90, and about -FORWARD it is
  // -90.
  return glm::dot(axisDir, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 Scale(Vec3 a, Vec3 b) { return a * b; }

Quat AngleAxis(float degrees, Vec3 axisDir) {
  Vec3 n = Normalize(axisDir);
  if (n == Vec3(0)) return IDENTITY;
  return glm::angleAxis(degrees * DEG2RAD, n);
}

Quat Euler(float x, float y, float z) {
  // EulerAngles reads its matrix entries on the basis of this multiplication order, so the two
  // must change together.
  return AngleAxis(y, axis::UP) * AngleAxis(x, axis::RIGHT) * AngleAxis(z, axis::FORWARD);
}

Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

static float Wrap360(float degrees) {
  // fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative value can round up
  // to exactly 360 when added, which the last test turns into 0.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 EulerAngles(Quat q) {
  glm::mat3 m = glm::mat3_cast(Normalize(q));
  // m[column][row]; the matrix is Ry * Rx * Rz.
  float m12 = m[2][1];
  float x = std::asin(Clamp(-m12, -1.0f, 1.0f));
  float y, z;
  // m12 is -sin(x). Near x = 90 or -90 the y and z turns share an axis and can't be told apart, so
  // z is set to 0 and y takes the whole turn.
  if (std::fabs(m12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (f == Vec3(0)) return IDENTITY;
  Vec3 r = Normalize(glm::cross(up, f));
  if (r == Vec3(0)) {
    // Looking along up: pick any right that is perpendicular.
    r = Normalize(glm::cross(std::fabs(f.x) < 0.9f ? axis::RIGHT : axis::FORWARD, f));
    r = Normalize(glm::cross(glm::cross(f, r), f));
    if (r == Vec3(0)) return IDENTITY;
  }
  // Up is rebuilt from f and r because the given up need not be perpendicular to forward. The
  // columns are the images of +x, +y and +z.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return Normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = Normalize(from), b = Normalize(to);
  if (a == Vec3(0) || b == Vec3(0)) return IDENTITY;
  float d = glm::dot(a, b);
  if (d > 1.0f - 1e-6f) return IDENTITY;
  // For opposite directions the cross product vanishes and any perpendicular axis will do. RIGHT
  // supplies one unless a lies along it, in which case UP does.
  if (d < -1.0f + 1e-6f) {
    Vec3 ortho = glm::cross(axis::RIGHT, a);
    if (SqrMagnitude(ortho) < 1e-6f) ortho = glm::cross(axis::UP, a);
    return AngleAxis(180.0f, ortho);
  }
  Vec3 c = glm::cross(a, b);
  // (1 + cos, axis * sin) points the same way as the half-angle quaternion, so normalising
  // replaces the trigonometry. For a 90-degree turn, w and |c| are both 1 and become 0.707.
  return Normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b on a negative dot takes the shorter arc.
  if (d < 0) {
    b = Quat(-b.w, -b.x, -b.y, -b.z);
    d = -d;
  }
  // Below about 1.8 degrees of theta, sin(theta) is too close to zero to divide by accurately, and
  // the linear blend is nearly identical.
  if (d > 0.9995f) return Nlerp(a, b, t);
  float theta = std::acos(Clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Nlerp(Quat a, Quat b, float t) {
  if (Dot(a, b) < 0) b = Quat(-b.w, -b.x, -b.y, -b.z);
  return Normalize(Quat(LerpUnclamped(a.w, b.w, t), LerpUnclamped(a.x, b.x, t), LerpUnclamped(a.y, b.y, t),
                        LerpUnclamped(a.z, b.z, t)));
}

float Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
  // acos gives half the turn, hence the doubling. Turns under roughly 0.16 degrees count as 0,
  // which makes RotateTowards return its target exactly.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // The step becomes a fraction of the remaining angle: 90 degrees apart with maxDegrees 30 gives
  // t = 1/3.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(Normalize(rotation));
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
  // acts before rotation and translation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1);
  return m;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  if (deltaTime <= 0) return current;
  if (smoothTime <= 0) {
    velocity = 0;
    return target;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Speed is limited by limiting the distance that is seen: the spring pulls towards a nearer
  // target, at most maxSpeed * smoothTime away.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step went past the real target, from either side; the value then lands on it and
  // velocity becomes 0.
  if ((original - current > 0) == (output > original)) {
    output = original;
    velocity = (output - original) / deltaTime;
  }
  return output;
}

template <class V>
static V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  if (deltaTime <= 0) return current;
  if (smoothTime <= 0) {
    velocity = V(0);
    return target;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = current - target;
  V original = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = glm::dot(change, change);
  // Limits the length of the whole vector rather than each component, so the direction is kept.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  V output = target + (change + temp) * e;
  // A positive dot product means output lies beyond the target as seen from current, the vector
  // form of the overshoot test.
  if (glm::dot(original - current, output - original) > 0) {
    output = original;
    velocity = (output - original) / deltaTime;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  // Moves the target to the nearest equivalent angle, so 350 heading for 10 aims at 370. The
  // result may therefore leave 0..360.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

// Classic gradient noise over a fixed permutation.
static const uint8_t PERM[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Has zero slope and curvature at 0 and 1, so neighbouring noise cells join without visible
// creases.
static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The low three bits choose one of eight directions, and the result is the dot product of that
// direction with the offset.
static float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Hashes the four corners of the cell and blends their gradients. Masking with 255 handles
// negative cells and makes the pattern repeat every 256 units. At whole coordinates the offsets
// and weights are 0, so the result is exactly 0.5.
float PerlinNoise(float x, float y) {
  int xi = FloorToInt(x), yi = FloorToInt(y);
  float xf = x - static_cast<float>(xi), yf = y - static_cast<float>(yi);
  auto p = [](int i) { return static_cast<int>(PERM[i & 255]); };
  int aa = p(p(xi) + yi), ab = p(p(xi) + yi + 1), ba = p(p(xi + 1) + yi), bb = p(p(xi + 1) + yi + 1);
  float u = Fade(xf), v = Fade(yf);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

}  // namespace dravik
