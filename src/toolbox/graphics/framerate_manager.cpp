#include "toolbox/graphics/framerate_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace dravik {

namespace {

// A touch, the back key, typing or the wheel: the player is at the screen.
bool PlayerActive() {
  if (!Input::Exists()) return false;
  const auto& input = Input::Get();
  return input.TouchCount() > 0 || input.BackPressed() || !input.TypedText().empty() || input.Backspaces() > 0 ||
         input.WheelDelta() != Vec2(0);
}

}  // namespace

void FramerateManager::PlugHost(float displayRefreshRate, std::function<void(float)> apply) {
  displayRate = displayRefreshRate;
  host = std::move(apply);
  if (HasInstance()) Instance()->Reevaluate();
}

bool FramerateManager::SupportsHFR() { return displayRate > 60; }

void FramerateManager::ForceFramerateLevel(Source source, Level level) {
  if (!HasInstance()) return;
  auto& self = *Instance();
  self.held.emplace(source, level);
  self.ResetIdle();
}

void FramerateManager::ClearFramerateLevel(Source source) {
  if (!HasInstance()) return;
  auto& self = *Instance();
  self.held.erase(source);
  self.ResetIdle();
}

void FramerateManager::SetPreset(Settings::Performance p) {
  if (!HasInstance()) return;
  Instance()->preset = p;
  Instance()->Reevaluate();
}

float FramerateManager::RateOf(Level level) const {
  switch (level) {
    case Level::Minimum: return 15;
    case Level::Low: return 30;
    case Level::Default: break;
  }
  switch (preset) {
    case Settings::Performance::BatterySaver: return 30;
    case Settings::Performance::HighFrameRate: return SupportsHFR() ? std::min(displayRate, 120.0f) : 60;
    case Settings::Performance::Default: break;
  }
  return 60;
}

void FramerateManager::ResetIdle() {
  idleSince = Time::Realtime();
  idle = asleep = false;
  Reevaluate();
}

void FramerateManager::Reevaluate() {
  float rate;
  if (!held.empty()) {
    // The most demanding held level wins: a video at the default rate is not slowed by an idle advert.
    auto most = std::max_element(held.begin(), held.end(), [](auto& a, auto& b) { return a.second < b.second; });
    rate = RateOf(most->second);
  } else {
    rate = asleep ? SLEEP_RATE : RateOf(idle ? Level::Minimum : Level::Default);
  }
  if (rate == active) return;
  active = rate;
  if (host) host(rate);
}

void FramerateManager::Update() {
  if (!counting) {
    // The idle time counts from the first frame, not from the start of the process.
    counting = true;
    idleSince = Time::Realtime();
  }
  if (PlayerActive()) {
    if (idle) ResetIdle();
    idleSince = Time::Realtime();
  } else if (held.empty()) {
    double quiet = Time::Realtime() - idleSince;
    if ((!idle && quiet >= IDLE_SECONDS) || (!asleep && quiet >= SLEEP_SECONDS)) {
      idle = true;
      asleep = quiet >= SLEEP_SECONDS;
      Reevaluate();
    }
  }
  if (active == 0) Reevaluate();
}

}  // namespace dravik
