// Adapts a track scene to the player's graphics quality once the local settings are ready: terrain
// detail, the alpha fade distance, the low-quality shader keyword and the radial blur; three object
// groups; particle thinning; and the dressing (or removal, at Low) of each trackside spectator.
// Later quality changes reach them at the next scene load.
#pragma once

#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/render_component.h"
#include "engine/render/terrain.h"
#include "toolbox/core/async_awake.h"
#include "toolbox/settings/settings.h"

namespace dravik {

class GraphicsDetailSettings : public AsyncAwakeBehavior {
 public:
  struct Tier {
    float baseMapDistance, pixelErrorDistance, treeDistance;
    int maxMeshTrees;
    float foliageDistance, foliageDensity;
  };
  Tier high{500, 5, 2500, 10, 200, 1};
  Tier medium{250, 20, 1250, 5, 100, 0.5f};
  Tier low{125, 50, 1250, 5, 0, 0};
  int qualityLevel = -1;
  float lodBias = 1;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float alpha_distance = 500;

  bool AsyncAwake() override;

 private:
  void ApplyTier(const Tier& tier);
  void SetRadialBlur(bool on);
};

class DisableByQualityLevel : public AsyncAwakeBehavior {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  Ref<Object> High, Med, Low;
  int qualityLevel = -1;
  bool AsyncAwake() override;
};

class ParticleQualityThrottle : public Component {
 public:
  std::vector<Ref<ParticleSystem>> emitters;
  float lowMultiplier = 0.1f, medMultiplier = 0.6f, highMultiplier = 1;
  void Start() override;

 private:
  Task Throttle();
};

class SpectatorHelper : public AsyncAwakeBehavior {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  bool b_winter = false;
  std::vector<Ref<Object>> hair, facialHair, hats, winterhats;
  Ref<Object> hoodie, head;
  std::vector<Ref<Object>> shirt;
  Ref<Object> longsleeves, shortleeves, noleeves;
  std::vector<Ref<Object>> pants;  // two leg variants; entry 1 also takes the skin colour
  Ref<Object> sunglasses;
  std::vector<Ref<Object>> refRenders;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::vector<Color> SkinRandomColor, HatRandomColor, ShirtRandomColor, PantsRandomColor;
  float heightVariance = 0.2f;
  bool disableOnLow = true;

  bool AsyncAwake() override;
};

}  // namespace dravik
