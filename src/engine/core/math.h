// Vectors, quaternions and the small numeric helpers the game uses everywhere.
// World axes are left-handed, y up, +z forward, +x right; angles are in degrees. The ordinary
// cross product and quaternion formulas apply unchanged; only the renderer and the sound
// listener mirror. Euler angles turn about z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace dravik {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr float EPSILON = 1e-5f;

namespace axis {
inline constexpr Vec3 RIGHT{1, 0, 0};
inline constexpr Vec3 UP{0, 1, 0};
inline constexpr Vec3 FORWARD{0, 0, 1};
}  // namespace axis

inline const Quat IDENTITY{1, 0, 0, 0};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
// Where v lies between a and b, as 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Shortest signed difference between two angles, in -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }  // 1 for zero and positive, -1 for negative

// Rounds halves to the even neighbour in single precision: 0.7f * 5 gives 4, 2.5 gives 2.
int RoundToInt(float v);
float Round(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// Vectors. Each is safe on zero input: a zero vector normalises to zero. The small ones are here so
// that every step of the simulation can inline them.
inline float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
inline float Magnitude(Vec3 v) { return std::sqrt(glm::dot(v, v)); }
inline Vec3 Normalize(Vec3 v) {
  float len = Magnitude(v);
  return len > EPSILON ? v / len : Vec3(0);
}
inline Vec2 Normalize(Vec2 v) {
  float len = glm::length(v);
  return len > EPSILON ? v / len : Vec2(0);
}
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 Project(Vec3 v, Vec3 onNormal);
// Unsigned angle in degrees; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 Scale(Vec3 a, Vec3 b);

// Quaternions. a * b applies b first.
Quat Euler(float x, float y, float z);
Quat Euler(Vec3 degrees);
// Euler angles (each 0..360) that Euler() turns back into q.
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose +z faces forward and whose +y is as close to up as it can be. Zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = axis::UP);
// Shortest rotation taking one direction to another.
Quat FromToRotation(Vec3 from, Vec3 to);
// Spherical interpolation, t clamped to 0..1, the short way round.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation, the short way round.
Quat Nlerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
inline float Dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero quaternion gives identity.
inline Quat Normalize(Quat q) {
  float len = std::sqrt(Dot(q, q));
  if (len < 1e-12f) return IDENTITY;
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}
inline Quat Inverse(Quat q) { return glm::inverse(Normalize(q)); }
float Angle(Quat a, Quat b);
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

// A pose: position and rotation.
struct Pose {
  Vec3 position{0};
  Quat rotation{IDENTITY};
};

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);

// Critically damped smoothing towards a target. velocity is carried between calls; smoothTime
// and deltaTime of zero or less leave the value where it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = INFINITY);

// An inclusive range of floats.
struct Range {
  float min = 0;
  float max = 1;
  float Lerp(float t) const { return dravik::Lerp(min, max, t); }
  float InverseLerp(float v) const { return dravik::InverseLerp(min, max, v); }
  float Clamp(float v) const { return dravik::Clamp(v, min, max); }
  bool Contains(float v) const { return v >= min && v <= max; }
};

// Two-dimensional gradient noise in 0..1, smooth and repeatable.
float PerlinNoise(float x, float y);

}  // namespace dravik
