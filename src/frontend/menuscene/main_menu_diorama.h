// The small 3D world behind the main menu: one of four environment dioramas, picked from the track the
// player raced last, loaded beside the menu scene with its own sky and fog.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace dravik {

// A diorama's lighting: the sky's gradient, how strongly it lights the scene, and the fog.
struct DioramaRenderSettings {
  Color skyTop = Color::Rgb(0x3a78c8);
  Color skyHorizon = Color::Rgb(0xc8dcea);
  Color skyBottom = Color::Rgb(0x8a8678);
  float skyboxIntensity = 1;
  Color fogColor = Color::Rgb(0xb8c8d8);
  float fogDensity = 0.01f;

  // Writes the record into the scene's render settings.
  void Load() const;
  // Reads the same values back from the current render settings.
  void Refresh();
};

class MainMenuDiorama : public Component {
 public:
  static constexpr std::string_view TRACK_KEY_DESERT = "Desert", TRACK_KEY_ARCTIC = "Arctic",
                                    TRACK_KEY_FOREST = "Forest", TRACK_KEY_JUNGLE = "Jungle";
  // The plain preference that holds the id of the track raced last.
  static constexpr const char* PREVIOUS_TRACK_KEY = "PREVIOUS_TRACK";

  struct Diorama {
    std::string sceneAddress;  // may be empty
    DioramaRenderSettings renderSettings;
  };
  // Desert, Arctic, Forest, Jungle.
  std::vector<Diorama> dioramas;

  // The index the previous track picks: Jungle, Forest, Arctic by name, else Desert; 0 past the list.
  static size_t ChooseIndex(std::string_view previousTrack, size_t count);
  static std::string PreviousTrack();
  // The index loaded last; none before.
  std::optional<size_t> LoadedIndex() const { return loadedIndex; }

  Task LoadDiorama();

 private:
  std::optional<size_t> loadedIndex;
};

// The environment light from the current sky (its gradient times the intensity), as the engine would
// recompute it after a change of sky.
void RecomputeEnvironmentLighting(float intensity = 1);

}  // namespace dravik
