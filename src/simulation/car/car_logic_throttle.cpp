// The longitudinal half of the step: gravity, throttle and its speed boosts, slopes, drag, jumps and nitro.
#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_logic.h"
#include "simulation/triggers/trigger_mudpit.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

// The factors multiply, and the result is applied as an acceleration, so mass plays no part. The
// speed part of the corner factor is 1 up to 40, 1.25 at 50 and 1.5 from 60 on.
void CarLogic::ApplyGravity() {
  Vec3 g = GRAVITY;
  if (IsBoosting()) g *= 0.8f;
  if (Airborne() && v.airControlEngaged) {
    g *= carData.downForce;
    if (IsNitroing()) g *= 1.3f;
  }
  if (IsInCorner()) {
    float speed = Magnitude(PhysicsSphere()->Velocity());
    g *= carData.base.staticValues.CornerGravityModifier() * Clamp(speed / 40, 1, 1.5f);
  }
  PhysicsSphere()->AddForce(g, ForceMode::Acceleration);
}

// Eases v.speedSmooth towards a target built from top speed, boosts and the corner, then pushes
// the sphere with it. Off the ground without boost or nitro, the smoothed value and corner memory
// stay as they were.
void CarLogic::LogicThrottle() {
  if (!v.groundHit && !IsBoosting() && !IsNitroing()) return;
  float dt = Time::FixedDelta();
  float target = carData.maxSpeed * ThrottleGain();
  for (auto it = v.activeBoosts.begin(); it != v.activeBoosts.end();) {
    auto& b = it->second;
    // A boost holds its full multiplier until half a second is left, then fades to 1: a multiplier
    // of 1.4 with 0.25 s left gives 1.4 − 0.4 × 0.5 = 1.2.
    target *= b.multiplier + (1 - b.multiplier) * (1 - Clamp01(2 * b.durationLeft));
    b.durationLeft -= dt;
    it = b.durationLeft <= 0 ? v.activeBoosts.erase(it) : std::next(it);
  }
  if (RemoteBoostModifier() > 1) target *= RemoteBoostModifier();
  if (IsInCorner()) {
    if (!IsDrifting()) target *= 0.85f;
    float radius = track->CurvatureRadius(v.relativeSplinePosition + (v.relativeSplinePosition - v.prevSplinePosition));
    // A radius the spline cannot give (a vanishing derivative) counts as straight.
    float c = std::isfinite(radius) ? Clamp01(radius / 300) : 1.0f;
    if (std::isnan(radius)) c = 1;
    // A tightening bend lowers the target: radius 150 gives c = 0.5 and a factor of 0.75. When it
    // opens, c is measured against the tightest value so far and the factor exceeds 1: 0.8 after
    // 0.5 gives 1.15.
    float factor = c <= v.lastCurvature ? 0.5f + 0.5f * c : 0.5f + 0.5f * (c - v.lastCurvature + 1);
    v.lastCurvature = std::min(c, v.lastCurvature);
    target *= factor;
  } else {
    // Since c is at most 1, the next corner starts in the slowing branch.
    v.lastCurvature = 1;
  }
  Vec3 h = Heading();
  if (v.groundHit) h = FromToRotation(axis::UP, v.groundHit->normal) * h;
  float t = Clamp01(dt * carData.acceleration);
  // Smoothstep softens small steps: t = 0.1 closes 2.8% of the gap to the target, not 10%.
  float s = 3 * t * t - 2 * t * t * t;
  v.speedSmooth = v.speedSmooth * (1 - s) + target * s;
  auto sphere = PhysicsSphere();
  sphere->AddForce(h * v.speedSmooth, ForceMode::Acceleration);
  if (IsNitroing()) {
    sphere->AddForce(Heading() * carData.nitroForce, ForceMode::Acceleration);
    v.totalNitroUsage += dt;
  }
}

// w points downhill along the ground, so the force takes back gravity's pull along it, weighted by
// how far the car faces up or down the slope. A car standing across the slope gets no help.
void CarLogic::LogicCounterSlopes() {
  if (!v.groundHit) return;
  Vec3 n = v.groundHit->normal;
  Vec3 u = glm::cross(n, GRAVITY);
  // On level ground the cross product vanishes and cannot be normalised.
  if (Magnitude(u) <= 0.00001f) return;
  u = Normalize(u);
  Vec3 w = glm::cross(u, n);
  Vec3 h = Heading();
  PhysicsSphere()->AddForce(-w * std::abs(glm::dot(h, w)) * glm::dot(w, GRAVITY), ForceMode::Acceleration);
}

void CarLogic::LogicDrag() {
  auto sphere = PhysicsSphere();
  float speed = Magnitude(sphere->Velocity());
  float d = v.defaultDrag;
  std::optional<float> mud = v.mudpitMultiplier;
  if (mudpit) mud = mudpit->GetDragMultiplier(logicId, v.wheelCount, sphere->Position());
  if (mud) {
    float b = IsBoostingOrNitroing() ? carData.base.staticValues.MudDampingBoostModifier() : 1.0f;
    float k = SharedLogic()->MudDampingCurve().Evaluate(std::min(speed * speed / 10000, 1.0f));
    // Moves the drag from the default towards mudDamping; the max keeps mud from lowering it. The
    // curve's input stops growing at a speed of 100.
    d = std::max(v.defaultDrag, v.defaultDrag + b * *mud * (carData.mudDamping - v.defaultDrag) * k);
  }
  if (IsInCorner()) {
    // The square is 1 at a speed of 42, a quarter at 21, and about 5.7 from 100 on.
    float f = std::min(speed, 100.0f) / 42;
    d *= f * f;
  }
  // In the air this removes the drag up to a speed of 15; the factor reaches 1 at 57 and stops
  // growing at 115.
  if (Airborne()) d *= std::pow(Clamp(speed - 15, 0, 100) / 42, 3.5f);
  sphere->SetDrag(v.overrideDrag.value_or(d));
  if (IsLocalPlayer()) RecordMudCrawl();
}

// The local player's crawl through a pit counts once it has lasted without nitro; nitro restarts the wait.
void CarLogic::RecordMudCrawl() {
  double now = Time::Realtime();
  if (mudpit && v.mudpitSlowdownTimestamp <= 0) v.mudpitSlowdownTimestamp = now;
  if (v.mudpitSlowdownTimestamp <= 0) return;
  if (!mudpit || mudpit->Recorded()) {
    v.mudpitSlowdownTimestamp = -1;
    return;
  }
  if (IsNitroing()) v.mudpitSlowdownTimestamp = now;
  if (now - v.mudpitSlowdownTimestamp > MUDPIT_RECORD_DURATION) {
    if (mudpit->RecordMudpit() && race) race->OnMudpitCrawled();
    v.mudpitSlowdownTimestamp = -1;
  }
}

// A second boost from the same source replaces the first and restarts its time; boosts from
// different sources multiply in LogicThrottle.
void CarLogic::GiveBoost(BoostSource source, float duration, float multiplier) {
  if (!IsFeatureOpen(RaceFeature::BoostOff)) return;
  v.activeBoosts[source] = {source, multiplier, duration};
  v.allBoosts.push_back({source, multiplier, duration});
}

void CarLogic::TriggerTrackBoost() {
  const auto* boost = FeatureAt(v.activeBoost);
  if (!boost || std::find(v.usedBoosts.begin(), v.usedBoosts.end(), boost->boostId) != v.usedBoosts.end()) return;
  v.usedBoosts.push_back(boost->boostId);
  GiveBoost(BoostSource::BoostTrigger, TRACK_BOOST_DURATION, carData.boostModifier);
  if (boost->performFlip) v.flipRequestedTimestamp = static_cast<float>(Time::Now());
  if (IsLocalPlayer()) {
    if (race) race->OnBoostTriggered();
    if (track) track->OnBoostTaken(v.activeBoost);
  }
}

void CarLogic::GiveNitro(float amount) {
  if (!IsFeatureOpen(RaceFeature::NitroOff)) return;
  v.nitroAmount = std::min(std::max(v.nitroAmount + amount, 0.0f), carData.maxNitro);
}

void CarLogic::RequestNitroStart() { v.nitroRequestTimestamp = static_cast<float>(Time::Realtime()); }

void CarLogic::StopNitro() {
  v.nitroRequestTimestamp = 0;
  v.nitroTargetUsage.reset();
}

void CarLogic::LogicJump(const std::optional<GroundContact>& hit) {
  if (v.groundHit) {
    if (v.inJump) {
      v.inJump = false;
      EvaluateLanding(v.readout.t);
      if (auto view = SharedLogic()->View()) view->OnLand(std::abs(PhysicsSphere()->Velocity().y));
    }
    v.airControlEngaged = false;
    // A requested flip lapses if the car stays on the ground too long; in the air it is kept for
    // EvaluateLanding.
    if (v.flipRequestedTimestamp > 0 && Time::Now() - v.flipRequestedTimestamp > FLIP_CANCEL_TIME)
      v.flipRequestedTimestamp = -1;
  } else {
    v.inJump = true;
    if (hit) {
      v.altitude = hit->distance;
      v.jumpMaxAltitude = std::max(v.jumpMaxAltitude, hit->distance);
    }
    v.airTime += Time::FixedDelta();
  }
}

void CarLogic::EvaluateLanding(float p) {
  int downhill = ActiveFeature(CarTrack::Feature::Kind::Downhill, p);
  // A reward also needs an altitude above 1, so 0.3 s up to 1.2 can earn one while 0.6 s up to 0.8
  // cannot.
  bool counts = v.airTime > 0.5f || (v.airTime > 0.25f && v.jumpMaxAltitude > 0.5f);
  std::optional<float> gain;
  if (counts && downhill >= 0 && v.jumpMaxAltitude > 1)
    gain = track->LandingGain(downhill, p, Details().PlayerId().value_or(""));
  if (gain) {
    GiveBoost(BoostSource::Landing, LANDING_BOOST_DURATION,
              carData.minLandingBoost + (carData.maxLandingBoost - carData.minLandingBoost) * Clamp01(*gain));
    GiveNitro(carData.maxNitro * *gain * carData.nitroGainLanding * 2);
    if (IsLocalPlayer() && race) race->OnLandingBoost(*gain);
  }
  if (v.flipRequestedTimestamp > 0 && gain) {
    GiveNitro(carData.maxNitro * (*gain > 0.9f ? 1.0f : *gain));
    if (IsLocalPlayer() && race) race->RecordMissionParameter(MissionParameter::Tricks);
  }
  v.jumpMaxAltitude = 0;
  v.flipRequestedTimestamp = -1;
  v.airTime = 0;
}

void CarLogic::LogicNitro() {
  if (v.nitroRequestTimestamp > 0) {
    if (v.nitroAmount >= carData.nitroActivationLimit && Time::Now() > v.nitroCooldownTimestamp &&
        v.airTime < MAX_AIRTIME_FOR_NITRO)
      ActivateNitro();
    // A request is used up in the step that reads it, granted or not, so an early press is not
    // kept for later.
    v.nitroRequestTimestamp = 0;
  }
  if (v.nitroTargetUsage) {
    // The amount burns at one unit per second. nitroTargetUsage is the level at which the burn
    // ends, not the amount to spend.
    v.nitroAmount = std::max(v.nitroAmount - Time::FixedDelta(), 0.0f);
    if (v.nitroAmount <= 0 || v.nitroAmount <= *v.nitroTargetUsage) StopNitro();
  }
}

}  // namespace dravik
