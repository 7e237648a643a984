/*
 * Turns driving feats into star grades and sends the results out through replaceable hooks and one
 * display pointer. A drift is fed in step by step: HandleTick either keeps its entry in
 * starMessages alive through TickEffect or lets FinishEffect wind it up, and its stars are paid
 * only at that end. The other feats are single calls that grade, pay and show at once. All state
 * is static and shared, so Initialize has to run at the start of a race to drop entries left from
 * the last one and to set the durability table.
 */
#include "race/results/control_feedback_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "data/events/event_player_state.h"
#include "race/session/game_session.h"
#include "race/session/session_params.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

// Each tag array is in rising grade order and indexed by stars - 1, so 2 stars of a drift gives
// FEEDBACK_NICE_DRIFT.
constexpr std::array<const char*, 3> STAR_MESSAGE_TAGS{"FEEDBACK_OK", "FEEDBACK_NICE", "FEEDBACK_PERFECT"};
constexpr std::array<const char*, 3> STAR_MESSAGE_TAGS_DRIFT{"FEEDBACK_OK_DRIFT", "FEEDBACK_NICE_DRIFT",
                                                             "FEEDBACK_PERFECT_DRIFT"};
constexpr std::array<const char*, 3> STAR_MESSAGE_TAGS_LAUNCH{"FEEDBACK_OK_LAUNCH", "FEEDBACK_NICE_LAUNCH",
                                                              "FEEDBACK_PERFECT_LAUNCH"};
constexpr float DRIFT_FADE_OUT = 0.15f;  // s
constexpr float STAR_MESSAGE_HIDE_DELAY = 0.3f;

Ref<GameSession> Session() { return GameSession::Instance(); }

// The search resumes after the inserted text, so a replacement that itself contains the pattern
// cannot loop forever. The pattern must not be empty.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

// Turns off grading as a whole. The feedbackDisabled hook is narrower: it stops drift ticks and
// large messages, while launches, landings and boosts still pay stars and count for missions.
bool ControlFeedbackSystem::enabled = true;

// The lambdas look up the session and the display on each call rather than capturing them, because
// the hooks are built during static initialisation, before a race exists.
ControlFeedbackSystem::Hooks ControlFeedbackSystem::DefaultHooks() {
  Hooks h;
  h.addStars = [](int32_t amount) {
    if (auto s = Session()) s->AddStars(amount);
  };
  h.addCorner = [](int32_t stars) {
    if (auto s = Session()) s->AddCorner(stars);
  };
  h.recordMission = [](MissionParameter p) {
    if (auto s = Session()) s->RecordMissionParameter(p);
  };
  h.playSound = [](AudioEnum sound) { UISounds::Play(sound); };
  h.showDurabilityEffect = [](int32_t amount) {
    if (display) display->ShowCarEffect(amount);
  };
  // The format's places are filled with keys as they stand: each part names a text of its own.
  h.format = [](const std::string& key, const std::vector<std::string>& values) {
    std::string text = LocalizationHelper::Find(key);
    for (size_t i = 0; i < values.size(); ++i) ReplaceAll(text, "{" + std::to_string(i) + "}", values[i]);
    return text;
  };
  h.now = [] { return Time::Now(); };
  h.fixedDelta = [] { return Time::FixedDelta(); };
  h.random = [](int lo, int hi) { return World::Get().Rng().Range(lo, hi + 1); };  // the source's bound is exclusive
  h.feedbackDisabled = [] { return PlatformHelper::EnableDev() && DebugValues::Get().disableFeedback.Value(); };
  return h;
}

// Replaces the whole set. A hook left empty is skipped by its callers, or has a fallback: the game
// clock for now and fixedDelta, 1 for random.
void ControlFeedbackSystem::SetHooks(Hooks value) { hooks = std::move(value); }
// The pointer is not owned. The display has to set it back to null before it is destroyed, as
// later feedback would call through it.
void ControlFeedbackSystem::SetDisplay(FeedbackDisplay* value) { display = value; }

// Only the entries are dropped here; rows already on the display are not told to hide. With no
// table, ShowDurabilityEffect does nothing for the whole race.
void ControlFeedbackSystem::Initialize(std::optional<std::map<std::string, int32_t>> amounts) {
  starMessages.clear();
  durabilityAmounts = std::move(amounts);
}

std::optional<std::map<std::string, int32_t>> ControlFeedbackSystem::DurabilityAmountsOf(const SessionParams& params) {
  if (!params.eventInfo) return std::nullopt;
  auto table = params.eventInfo->eventData.parameters.ReadCustomData<DataEventDictionary<int32_t>>(
      std::string(DataEventCustomKeys::DURABILITY_CHANGE));
  if (!table) return std::nullopt;
  return std::move(table->values);
}

// Expects limits in ascending order and tests from the highest down, so the first one reached sets
// the grade. With the drift limits 0.1, 0.6 and 0.9, a value of 0.7 fails 0.9, passes 0.6 at index
// 1 and returns 2. A value below every limit, or an empty list, returns 0.
int32_t ControlFeedbackSystem::GetStarsUsingLimits(float value, std::span<const float> limits) {
  for (size_t i = limits.size(); i-- > 0;)
    if (value >= limits[i]) return static_cast<int32_t>(i) + 1;
  return 0;
}

std::string ControlFeedbackSystem::GetStarMessageTag(int32_t stars, FeedbackType type) {
  const auto& tags = type == FeedbackType::Launch  ? STAR_MESSAGE_TAGS_LAUNCH
                     : type == FeedbackType::Drift ? STAR_MESSAGE_TAGS_DRIFT
                                                   : STAR_MESSAGE_TAGS;
  if (stars < 1 || stars > static_cast<int32_t>(tags.size())) return "";
  return tags[static_cast<size_t>(stars - 1)];
}

// An out-of-range grade is clamped to the nearest sound, unlike FeedbackEffect::PlaySound, which
// stays silent.
void ControlFeedbackSystem::PlaySFX(std::span<const AudioEnum> sounds, int32_t stars) {
  if (sounds.empty() || !hooks.playSound) return;
  int index = std::clamp(stars - 1, 0, static_cast<int>(sounds.size()) - 1);
  hooks.playSound(sounds[static_cast<size_t>(index)]);
}

void ControlFeedbackSystem::FeedbackEffect::PlaySound(int32_t stars) const {
  if (stars < 1 || stars > static_cast<int32_t>(starSounds.size()) || !hooks.playSound) return;
  hooks.playSound(starSounds[static_cast<size_t>(stars - 1)]);
}

void ControlFeedbackSystem::GivePlayerStars(int32_t amount, std::optional<std::string> line1,
                                            std::optional<std::string> line2) {
  // The stars are paid before the display is considered, so hiding the feedback never costs the
  // player score.
  if (hooks.addStars) hooks.addStars(amount);
  if (display && !(hooks.feedbackDisabled && hooks.feedbackDisabled()))
    display->ShowLargeMessage(true, std::move(line1), std::move(line2), amount);
}

void ControlFeedbackSystem::ShowNegative(std::optional<std::string> line1, std::optional<std::string> line2) {
  if (display && !(hooks.feedbackDisabled && hooks.feedbackDisabled()))
    display->ShowLargeMessage(false, std::move(line1), std::move(line2), 0);
}

// The two parts are used as text keys in their own right and are not trimmed, so a space beside
// the comma would become part of a key. Callers that get no lines also pay no stars.
std::optional<std::pair<std::string, std::string>> ControlFeedbackSystem::FormatLines(const std::string& formatKey,
                                                                                     const std::string& grade,
                                                                                     const std::string& manoeuvre) {
  std::string text = hooks.format ? hooks.format(formatKey, {grade, manoeuvre}) : "";
  size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
  return std::pair{text.substr(0, comma), text.substr(comma + 1)};
}

void ControlFeedbackSystem::TickDrift(float driftProgress, bool instant) {
  HandleTick(FeedbackType::Drift, driftProgress, "FEEDBACK_DRIFT", "FEEDBACK_DRIFT_FORMAT", DRIFT_SFX,
             DRIFT_STAR_LIMITS, instant);
}

void ControlFeedbackSystem::HandleTick(FeedbackType type, float progress, const std::string& tag,
                                       const std::string& format, std::span<const AudioEnum> sounds,
                                       std::span<const float> limits, bool instant) {
  // While feedback is off, a running drift is neither advanced nor finished; its entry simply
  // waits.
  if (!enabled || (hooks.feedbackDisabled && hooks.feedbackDisabled())) return;
  // The comparison is strict, so progress exactly at the lowest limit ends the drift instead of
  // keeping it alive.
  if (progress > 0.01f && progress > limits[0])
    TickEffect(type, tag, format, GetStarsUsingLimits(progress, limits), DRIFT_FADE_OUT, sounds);
  else
    FinishEffect(type, instant);
}

void ControlFeedbackSystem::ShowStars(int32_t id, int32_t stars) {
  if (!display) return;
  display->SetStarMessageStars(id, std::min(stars, MAX_VISIBLE_STARS), stars < MAX_VISIBLE_STARS);
}

void ControlFeedbackSystem::TickEffect(FeedbackType type, const std::string& tag, const std::string& format,
                                       int32_t stars, float fadeOutDuration, std::span<const AudioEnum> sounds) {
  int32_t id = static_cast<int32_t>(type);
  auto it = starMessages.find(type);
  if (it == starMessages.end()) {
    starMessages[type] = FeedbackEffect{tag, format, fadeOutDuration, sounds};
    if (display) {
      // A row from the previous drift may still be on its way out under the same id. It is reused
      // with its stars cleared, since creating a second one would be refused.
      if (display->HasStarMessage(id))
        display->SetStarMessageStars(id, 0, false);
      else
        display->CreateStarMessage(id, tag);
    }
    return;  // the first tick's stars are not kept
  }
  auto& effect = it->second;
  // Restarts the fade-out, so a short dip below the limit does not end the drift when finishing is
  // not instant.
  effect.timer = 0;
  if (stars < 1) return;
  // The latest grade replaces the earlier one even when it is lower, so a drift pays what it held
  // on its last tick, not its best.
  effect.starsEarned = stars;
  if (!display) return;
  // The row may have finished hiding since the last tick, or had no free place then, so its
  // creation is tried again.
  if (!display->HasStarMessage(id)) display->CreateStarMessage(id, tag);
  // The star being worked on is not filled yet: at grade 2 the row shows one filled star and one
  // outline. FinishEffect shows the full grade through ShowStars.
  int32_t full = std::min(stars - 1, MAX_VISIBLE_STARS);
  display->SetStarMessageStars(id, full, stars < MAX_VISIBLE_STARS);
}

void ControlFeedbackSystem::FinishEffect(FeedbackType type, bool instant) {
  auto it = starMessages.find(type);
  if (it == starMessages.end()) return;
  auto& effect = it->second;
  int32_t id = static_cast<int32_t>(type);
  // Pushes the timer past the fade-out so that the test below fails and the drift is settled in
  // this same call.
  if (instant) effect.timer = effect.fadeOutDuration + 1;
  // Without instant, each call adds one fixed step until 0.15 s is reached. With steps of 0.02 s,
  // eight calls bring it to 0.16 and the ninth settles the drift.
  if (effect.timer < effect.fadeOutDuration) {
    effect.timer += hooks.fixedDelta ? hooks.fixedDelta() : Time::FixedDelta();
    ShowStars(id, effect.starsEarned);
    return;
  }
  if (display) display->HideStarMessage(id, instant ? 0.0f : 0.1f);
  // Zero here means the drift lasted a single tick, which earns nothing.
  if (effect.starsEarned > 0) {
    int32_t stars = std::min(effect.starsEarned, MAX_VISIBLE_STARS);
    if (auto lines = FormatLines(effect.localizationFormat, GetStarMessageTag(stars, type), effect.localizationTag)) {
      GivePlayerStars(stars, lines->first, lines->second);
      effect.PlaySound(stars);
    }
    if (type == FeedbackType::Drift) {
      // The corner and the durability effect count even when the message lines could not be
      // formed.
      if (hooks.addCorner) hooks.addCorner(stars);
      if (stars == static_cast<int32_t>(DRIFT_STAR_LIMITS.size())) ShowDurabilityEffect("EVENT_DURABILITY_LOSS_DRIFT");
    }
  }
  // Has to come last, because effect refers into this map entry.
  starMessages.erase(type);
}

void ControlFeedbackSystem::OnLaunch(float result) {
  if (!enabled) return;
  int32_t stars = GetStarsUsingLimits(result, LAUNCH_STAR_LIMITS);
  if (auto lines = FormatLines("FEEDBACK_LAUNCH_FORMAT", GetStarMessageTag(stars, FeedbackType::Launch),
                               "FEEDBACK_LAUNCH"))
    GivePlayerStars(stars, lines->first, lines->second);
  if (stars == 3) ShowDurabilityEffect("EVENT_DURABILITY_LOSS_LAUNCH");
}

void ControlFeedbackSystem::OnLandingBoost(float gain) {
  if (!enabled) return;
  int32_t stars = GetStarsUsingLimits(gain, LANDING_STAR_LIMITS);
  // The lowest landing limit is 0, so a gain of exactly 0 still earns one star and only a negative
  // gain stops here.
  if (stars <= 0) return;
  if (stars == 3) {
    if (hooks.recordMission) hooks.recordMission(MissionParameter::PerfectLandings);
    ShowDurabilityEffect("EVENT_DURABILITY_LOSS_LANDING");
  }
  PlaySFX(LANDING_SFX, stars);
  if (auto lines = FormatLines("FEEDBACK_LANDING_FORMAT", GetStarMessageTag(stars, FeedbackType::Landing),
                               "FEEDBACK_LANDING"))
    GivePlayerStars(stars, lines->first, lines->second);
  if (hooks.recordMission) hooks.recordMission(MissionParameter::BoostGains);
}

void ControlFeedbackSystem::OnBoostTriggered() {
  if (!enabled) return;
  if (hooks.recordMission) {
    hooks.recordMission(MissionParameter::BoostGains);
    hooks.recordMission(MissionParameter::Jumps);
  }
  if (hooks.playSound) hooks.playSound(AudioEnum::Boost);
  // A triggered boost is not graded: it is worth one star, and its key goes to the display without
  // FormatLines.
  GivePlayerStars(1, std::nullopt, "FEEDBACK_BOOST");
}

void ControlFeedbackSystem::OnBoostFailed() {
  if (!enabled) return;
  ShowNegative("FEEDBACK_BOOST", "FEEDBACK_BOOST_MISSED");
  ShowDurabilityEffect("EVENT_DURABILITY_LOSS_BOOSTS");
}

void ControlFeedbackSystem::OnDriftFailed(CornerDirection direction) {
  if (!enabled) return;
  ShowNegative("FEEDBACK_WRONG_DRIFT_LINE_1", direction == CornerDirection::Left ? "FEEDBACK_WRONG_DRIFT_LINE_2_LEFT"
                                                                                  : "FEEDBACK_WRONG_DRIFT_LINE_2_RIGHT");
}

void ControlFeedbackSystem::OnObstacleHit() {
  if (!enabled) return;
  double now = hooks.now ? hooks.now() : Time::Now();
  // An ignored hit leaves the timestamp alone, so it does not extend the cooldown. After a hit at
  // 10.0 s, one at 11.5 s is dropped and one at 12.0 s counts.
  if (now - obstacleHitTimestamp < OBSTACLE_HIT_COOLDOWN) return;
  obstacleHitTimestamp = now;
  if (hooks.recordMission) hooks.recordMission(MissionParameter::Impact);
  ShowDurabilityEffect("EVENT_DURABILITY_LOSS_IMPACT");
}

void ControlFeedbackSystem::OnCrashed() {
  if (!enabled) return;
  // The number is not a grade here; it picks one of the three crash sounds.
  int r = hooks.random ? hooks.random(1, 3) : 1;
  PlaySFX(CRASH_SFX, r);
  // Drops a running drift without going through FinishEffect, so a crash forfeits its stars and
  // its corner.
  CancelEffects();
  ShowNegative(std::nullopt, "FEEDBACK_CRASHED");
  if (hooks.recordMission) hooks.recordMission(MissionParameter::Crashes);
  ShowDurabilityEffect("EVENT_DURABILITY_LOSS_CRASH");
}

// Runs even when the system is disabled. A drift still running at the finish is dropped unpaid.
void ControlFeedbackSystem::OnFinish() { CancelEffects(); }

void ControlFeedbackSystem::ShowDurabilityEffect(const std::string& key) {
  if (!durabilityAmounts) return;
  auto it = durabilityAmounts->find(key);
  if (it != durabilityAmounts->end() && hooks.showDurabilityEffect) hooks.showDurabilityEffect(it->second);
}

// No list means every type, while an empty list matches nothing and cancels nothing.
void ControlFeedbackSystem::CancelEffects(std::optional<std::vector<FeedbackType>> types) {
  for (auto it = starMessages.begin(); it != starMessages.end();) {
    bool hit = !types || std::find(types->begin(), types->end(), it->first) != types->end();
    if (!hit) {
      ++it;
      continue;
    }
    if (display) display->HideStarMessage(static_cast<int32_t>(it->first), STAR_MESSAGE_HIDE_DELAY);
    // Erasing invalidates the current iterator, so the loop goes on from the one that erase
    // returns.
    it = starMessages.erase(it);
  }
}

}  // namespace dravik
