// The frame rate: the player's preset sets the usual rate, a source (an advert, a video, an animation)
// may hold a level until it clears it, and an idle screen drops to the low rate to save the battery.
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
  static constexpr float IDLE_SECONDS = 20;  // real seconds without a touch before the low rate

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
  bool idle = false;
  float active = 0;
  static inline float displayRate = 60;
  static inline std::function<void(float)> host;
};

}  // namespace dravik
