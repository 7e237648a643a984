// The frame rate: the player's preset sets the usual rate, a source (an advert, a video, a race, a
// fade) may hold a level until it clears it, and a screen left idle drops to the minimum rate, and
// later to a few frames a second, to save the battery. A touch brings the usual rate back at once,
// and the host wakes for it mid-wait.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "toolbox/core/singleton.h"
#include "toolbox/settings/settings.h"

namespace dravik {

class FramerateManager : public Singleton<FramerateManager> {
 public:
  enum class Source { Ad = 0, Video = 1, Race = 2, Loading = 3, Animation = 4, MatchMake = 5 };
  enum class Level { Minimum = 0, Low = 1, Default = 2 };
  static constexpr float IDLE_SECONDS = 5;    // real seconds without a touch, nothing held, before the minimum rate
  static constexpr float SLEEP_SECONDS = 30;  // ... before the sleeping rate
  static constexpr float SLEEP_RATE = 5;      // frames a second of a screen nobody has touched for a while

  // The host's side: the display's refresh rate and the target-rate switch.
  static void PlugHost(float displayRefreshRate, std::function<void(float framesPerSecond)> apply);
  // The display refreshes faster than 60 Hz.
  static bool SupportsHFR();

  // Holds the level for the source until cleared; ignored when the source holds one already.
  static void ForceFramerateLevel(Source source, Level level);
  static void ClearFramerateLevel(Source source);
  static void SetPreset(Settings::Performance preset);

  // Frames per second for a level under the current preset.
  float RateOf(Level level) const;
  float ActiveRate() const { return active; }
  // The level the source holds; none when it holds none.
  std::optional<Level> HeldBy(Source source) const {
    auto it = held.find(source);
    return it == held.end() ? std::nullopt : std::optional<Level>(it->second);
  }

  void Update() override;

 private:
  void Reevaluate();
  void ResetIdle();
  std::map<Source, Level> held;
  Settings::Performance preset = Settings::Performance::Default;
  double idleSince = 0;
  bool counting = false;
  bool idle = false;
  bool asleep = false;
  float active = 0;
  static inline float displayRate = 60;
  static inline std::function<void(float)> host;
};

}  // namespace dravik
