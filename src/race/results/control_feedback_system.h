// Skill feedback for the local player's driving: drifts, launches, landings, boosts, misses, hits and
// crashes are graded against fixed star limits; the stars go to the race score, the feats count towards
// missions, and the player sees star messages while a drift runs and one large message per feat. In
// durability events each feat also shows the event's durability change on the car.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/ui_sounds.h"
#include "data/enums/mission_parameter.h"

namespace dravik {

class SessionParams;

// Where the feedback shows: the HUD's feedback root.
class FeedbackDisplay {
 public:
  virtual ~FeedbackDisplay() = default;
  virtual void ShowLargeMessage(bool positive, std::optional<std::string> line1, std::optional<std::string> line2,
                                int32_t numStars) = 0;
  virtual bool HasStarMessage(int32_t id) const = 0;
  // Creates the star message under its id; false when the area has no free row.
  virtual bool CreateStarMessage(int32_t id, const std::string& key) = 0;
  virtual void SetStarMessageStars(int32_t id, int32_t numComplete, bool showPartial) = 0;
  virtual void HideStarMessage(int32_t id, float delay) = 0;
  // The durability change over the local car.
  virtual void ShowCarEffect(int32_t amount) = 0;
};

class ControlFeedbackSystem {
 public:
  enum class FeedbackType : int32_t {
    Undefined = 0, Drift = 1, BigAir = 2, Obstacle = 3, HitPlayer = 4, Dravik = 5, Landing = 6, Launch = 7,
  };
  enum class CornerDirection : int32_t { Left = 1, Right = -1 };

  static constexpr float OBSTACLE_HIT_COOLDOWN = 2.0f;  // s of game time
  static constexpr int32_t MAX_VISIBLE_STARS = 3;
  static constexpr std::array<float, 3> LANDING_STAR_LIMITS{0.0f, 0.6f, 0.9f};
  static constexpr std::array<float, 3> DRIFT_STAR_LIMITS{0.1f, 0.6f, 0.9f};
  static constexpr std::array<float, 3> LAUNCH_STAR_LIMITS{0.0f, 0.5f, 0.99f};
  static constexpr std::array<AudioEnum, 3> LANDING_SFX{AudioEnum::Landing1Star, AudioEnum::Landing2Star,
                                                        AudioEnum::Landing3Star};
  static constexpr std::array<AudioEnum, 3> DRIFT_SFX{AudioEnum::Drift1Star, AudioEnum::Drift2Star,
                                                      AudioEnum::Drift3Star};
  static constexpr std::array<AudioEnum, 3> CRASH_SFX{AudioEnum::Crashed1, AudioEnum::Crashed2, AudioEnum::Crashed3};

  // What the system reaches outside itself; the defaults go to the running game session, the interface
  // sounds, the localisation and the game clock. Tests replace them.
  struct Hooks {
    std::function<void(int32_t)> addStars;
    std::function<void(int32_t)> addCorner;
    std::function<void(MissionParameter)> recordMission;
    std::function<void(AudioEnum)> playSound;
    std::function<void(int32_t)> showDurabilityEffect;  // amount, on the local car
    std::function<std::string(const std::string& key, const std::vector<std::string>& values)> format;
    std::function<double()> now;          // scaled game seconds
    std::function<float()> fixedDelta;    // s
    std::function<int(int, int)> random;  // inclusive range
    std::function<bool()> feedbackDisabled;  // the developer switch
  };
  static Hooks DefaultHooks();
  static void SetHooks(Hooks hooks);
  static void SetDisplay(FeedbackDisplay* display);

  static bool enabled;

  // At each race's start: no running effects; the durability table of the race's event, or none.
  static void Initialize(std::optional<std::map<std::string, int32_t>> durabilityAmounts);
  // The same without a race session: the running effects go, the durability table stays.
  static void ResetEffects() { starMessages.clear(); }
  // The durability change of each feat in the event's "durability_change" setting; none outside
  // events or when the event has none.
  static std::optional<std::map<std::string, int32_t>> DurabilityAmountsOf(const SessionParams& params);
  static const std::optional<std::map<std::string, int32_t>>& DurabilityAmounts() { return durabilityAmounts; }

  static void TickDrift(float driftProgress, bool instant);
  static void OnLaunch(float result);
  static void OnLandingBoost(float gain);
  static void OnBoostTriggered();
  static void OnBoostFailed();
  static void OnDriftFailed(CornerDirection direction);
  static void OnObstacleHit();
  static void OnCrashed();
  static void OnFinish();
  static void ShowDurabilityEffect(const std::string& key);
  // Hides and drops the running effects of these types (all with none).
  static void CancelEffects(std::optional<std::vector<FeedbackType>> types = std::nullopt);

  static int32_t GetStarsUsingLimits(float value, std::span<const float> limits);
  static std::string GetStarMessageTag(int32_t stars, FeedbackType type);
  static void PlaySFX(std::span<const AudioEnum> sounds, int32_t stars);
  static void GivePlayerStars(int32_t amount, std::optional<std::string> line1, std::optional<std::string> line2);
  // The two message lines of a format key: its text filled with {0} = grade, {1} = manoeuvre, split
  // at ","; none unless that gives exactly two parts.
  static std::optional<std::pair<std::string, std::string>> FormatLines(const std::string& formatKey,
                                                                        const std::string& grade,
                                                                        const std::string& manoeuvre);
  static bool HasRunningEffect(FeedbackType type) { return starMessages.contains(type); }

 private:
  struct FeedbackEffect {
    std::string localizationTag, localizationFormat;
    float fadeOutDuration = 0;
    std::span<const AudioEnum> starSounds;
    float timer = 0;
    int32_t starsEarned = 0;
    void PlaySound(int32_t stars) const;
  };

  static void HandleTick(FeedbackType type, float progress, const std::string& tag, const std::string& format,
                         std::span<const AudioEnum> sounds, std::span<const float> limits, bool instant);
  static void TickEffect(FeedbackType type, const std::string& tag, const std::string& format, int32_t stars,
                         float fadeOutDuration, std::span<const AudioEnum> sounds);
  static void FinishEffect(FeedbackType type, bool instant);
  static void ShowStars(int32_t id, int32_t stars);
  static void ShowNegative(std::optional<std::string> line1, std::optional<std::string> line2);

  static inline Hooks hooks = DefaultHooks();
  static inline FeedbackDisplay* display = nullptr;
  static inline double obstacleHitTimestamp = 0;
  static inline std::map<FeedbackType, FeedbackEffect> starMessages;
  static inline std::optional<std::map<std::string, int32_t>> durabilityAmounts;
};

}  // namespace dravik
