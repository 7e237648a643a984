#include "visuals/driver/driver_animations.h"

namespace dravik {
namespace {

constexpr const char* CHEST = "Hips/Spine/Chest";
constexpr const char* HEAD = "Hips/Spine/Chest/Neck/Head";
constexpr const char* ARM_L = "Hips/Spine/Chest/UpperArm_L";
constexpr const char* ARM_R = "Hips/Spine/Chest/UpperArm_R";
constexpr const char* FOREARM_L = "Hips/Spine/Chest/UpperArm_L/LowerArm_L";
constexpr const char* FOREARM_R = "Hips/Spine/Chest/UpperArm_R/LowerArm_R";
constexpr const char* THIGH_L = "Hips/Thigh_L";
constexpr const char* THIGH_R = "Hips/Thigh_R";
constexpr const char* SHIN_L = "Hips/Thigh_L/Shin_L";
constexpr const char* SHIN_R = "Hips/Thigh_R/Shin_R";
constexpr const char* FOOT_L = "Hips/Thigh_L/Shin_L/Foot_L";
constexpr const char* FOOT_R = "Hips/Thigh_R/Shin_R/Foot_R";

// Turning the wheel to one side (+1 left, -1 right): arms cross the wheel, chest and head lean in.
std::shared_ptr<AnimationClip> Steer(const char* name, float side) {
  auto c = std::make_shared<AnimationClip>(name, 1);
  c->Rotation(CHEST, Vec3(0), {0, -9 * side, 6 * side}, 0, 1);
  c->Rotation(HEAD, Vec3(0), {0, -16 * side, 4 * side}, 0, 1);
  c->Rotation(ARM_L, Vec3(0), {side > 0 ? 18.0f : -14.0f, 0, 22 * side}, 0, 1);
  c->Rotation(ARM_R, Vec3(0), {side > 0 ? -14.0f : 18.0f, 0, 22 * side}, 0, 1);
  return c;
}

// A slow breath and a glance, round and round.
std::shared_ptr<AnimationClip> Idle(const char* name, float look) {
  auto c = std::make_shared<AnimationClip>(name, 4);
  c->Track(CHEST, Channel::RotationX, Curve({{0, 0}, {2, -3}, {4, 0}}));
  c->Track(HEAD, Channel::RotationY, Curve({{0, 0}, {1, look}, {2.5f, -look}, {4, 0}}));
  c->Track(HEAD, Channel::RotationX, Curve({{0, 0}, {2, 4}, {4, 0}}));
  return c;
}

// Out of the car: the seated rig stands up, legs straight under the hips and arms hanging, hands
// swinging a little with the breath. The hips stay at the origin, so the figure's feet are
// STANDING_HIP_HEIGHT below it.
std::shared_ptr<AnimationClip> Stand(const char* name, float look) {
  auto c = Idle(name, look);
  for (auto thigh : {THIGH_L, THIGH_R}) c->Track(thigh, Channel::RotationX, Curve({{0, 100}, {4, 100}}));
  for (auto shin : {SHIN_L, SHIN_R}) c->Track(shin, Channel::RotationX, Curve({{0, -82}, {4, -82}}));
  for (auto foot : {FOOT_L, FOOT_R}) c->Track(foot, Channel::RotationX, Curve({{0, -18}, {4, -18}}));
  for (auto arm : {ARM_L, ARM_R}) c->Track(arm, Channel::RotationX, Curve({{0, 36}, {2, 40}, {4, 36}}));
  c->Track(ARM_L, Channel::RotationZ, Curve({{0, -8}, {4, -8}}));
  c->Track(ARM_R, Channel::RotationZ, Curve({{0, 8}, {4, 8}}));
  for (auto forearm : {FOREARM_L, FOREARM_R}) c->Track(forearm, Channel::RotationX, Curve({{0, 58}, {4, 58}}));
  return c;
}

// Both fists up and a bounce for the winner; a wave for third.
std::shared_ptr<AnimationClip> Podium(const char* name, bool winner) {
  auto c = std::make_shared<AnimationClip>(name, 2);
  if (winner) {
    for (auto arm : {ARM_L, ARM_R}) c->Track(arm, Channel::RotationX, Curve({{0, 0}, {0.4f, -150}, {1.2f, -140}, {2, -150}}));
    for (auto arm : {FOREARM_L, FOREARM_R}) c->Track(arm, Channel::RotationX, Curve({{0, 0}, {0.4f, -20}, {2, -20}}));
    c->Track(CHEST, Channel::RotationX, Curve({{0, 0}, {0.4f, -8}, {1.2f, -3}, {2, -8}}));
  } else {
    c->Track(ARM_R, Channel::RotationX, Curve({{0, 0}, {0.5f, -120}, {2, -120}}));
    c->Track(ARM_R, Channel::RotationZ, Curve({{0, 0}, {0.5f, -20}, {1, 10}, {1.5f, -20}, {2, 10}}));
    c->Track(HEAD, Channel::RotationY, Curve({{0, 0}, {0.5f, -12}, {2, -12}}));
  }
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> DriverAnimations() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->Int("RandomVictoryAnimation").Int("RandomMatchmakingAnimation");
    c->State("turn_left", Steer("turn_left", 1)).Speed(0);
    c->State("turn_right", Steer("turn_right", -1)).Speed(0);
    // Driver creation and the gear tab stand the figure on a podium, hips STANDING_HIP_HEIGHT up.
    c->State("GearSelectionAnimation", Stand("GearSelectionAnimation", 8)).Loop();
    c->State("Matchmaking", Stand("Matchmaking", 25)).Loop();
    c->State("result_1stPlace", Podium("result_1stPlace", true)).Loop();
    c->State("result_3rdPlace", Podium("result_3rdPlace", false)).Loop();
    return c;
  }();
  return controller;
}

}  // namespace dravik
