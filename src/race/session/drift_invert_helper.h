// On the tutorial track some players swipe the wrong way to drift: at the fifth wrong-way swipe the
// race pauses once and offers to invert the drift controls. It also keeps the track's two drift
// hints in step with the inversion setting. One lives in the tutorial track's scene.
#pragma once

#include "toolbox/core/singleton.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/settings/settings.h"

namespace dravik {

class DriftInvertHelper final : public Singleton<DriftInvertHelper> {
 public:
  static constexpr int32_t INVALID_SWIPE_LIMIT = 5;
  static constexpr std::string_view PAUSE_SOURCE = "DriftInvertHelper";

  // The hints at the first (left) and second (right) corner.
  void SetTexts(Ref<TextLocalized3D> left, Ref<TextLocalized3D> right) {
    textDriftLeft = left;
    textDriftRight = right;
  }

  // What the settings call when a race setting changes (plug it with Settings::Plug): a changed
  // drift inversion swaps the hints of the helper that is up.
  static SettingsRace* SettingsLink();

  void Start() override;
  // A drift swipe the wrong way.
  void RecordInvalidSwipe();
  void OnDriftInvertChanged() { RefreshTexts(); }
  void RefreshTexts();

  int32_t InvalidSwipes() const { return invalidSwipes; }
  bool InvertQueryDone() const { return invertQueryDone; }

 private:
  void EndPause();

  Ref<TextLocalized3D> textDriftLeft, textDriftRight;
  int32_t invalidSwipes = 0;
  bool invertQueryDone = false;
};

}  // namespace dravik
