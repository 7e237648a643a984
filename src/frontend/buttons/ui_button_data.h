// The decorator every menu control carries beside its engine button: it plays the click sound,
// refuses clicks while the control is locked (showing a tooltip that says why, when one is set), holds
// the feature flags the control needs, and registers the control by id so that the first-time flow
// can find, highlight and lock it.
//
//   auto data = button->Owner().Add<UIButtonData>();
//   data->buttonId = "MAIN_RACE";
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/ui_sounds.h"
#include "data/enums/feature_flag.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/highlight.h"

namespace dravik {

// Shows the tooltip of a key next to a control.
class ILockTooltips {
 public:
  virtual ~ILockTooltips() = default;
  virtual void Show(const std::string& tooltipKey, Ref<Object> anchor) = 0;
};

class UIButtonData : public Component, public IHighlight {
 public:
  AudioEnum audioId = AudioEnum::MenuClick;  // Undefined plays none
  std::string buttonId;                      // the control's highlight id
  bool isDynamic = false;                    // the owner gives an id suffix at run time (Initialize)
  Ref<Object> customHighlight;               // shown while highlighted
  Ref<Object> customLock;                    // shown while locked
  Ref<ui::Rect> mentorDialogRoot;            // where the small mentor bubble sits while highlighted
  std::string lockTooltipTag;                // tooltip key shown when a locked control is tapped
  std::vector<FeatureFlag> requiredFlags;

  static void SetRegistry(Ref<IButtonRegistry> value);
  static void SetTooltips(Ref<ILockTooltips> value);

  // The button id, followed by the suffix when there is one.
  std::string Id() const;
  std::string ID() const override { return Id(); }
  Ref<Object> HighlightObject() const override { return OwnerRef(); }
  Ref<Object> CustomHighlight() const override { return customHighlight; }
  Ref<ui::Rect> RectTransform() const override { return Owner().Get<ui::Rect>(); }
  std::optional<HighlightData>& Highlight() override { return highlight; }
  Ref<ui::Rect> MentorDialogRoot() const override { return mentorDialogRoot; }
  // Once only: takes the suffix and registers the control.
  void Initialize(std::string suffix = {});
  Ref<ui::Button> Button() const;

  // The owner's wish; a locked control with a tooltip key still takes taps (to explain the lock).
  void SetInteractable(bool value);
  bool Locked() const { return locked; }
  void SetLock(bool value) override;
  // Every required flag is among the given ones.
  bool CheckFlags(const std::vector<FeatureFlag>& flags) const override;

  // The listeners a click runs, after the sound and the lock check.
  Event<>& OnClick() { return *onClick; }
  // Replaces them with one listener.
  void SetListener(Callback<> listener);
  // Straight onto the engine button: runs on every click it accepts, without sound or lock.
  void AddListener(Callback<> listener);
  // Leaves the engine button with only this decorator's routing.
  void RemoveAllListeners();

  // While highlighted, a click runs the action first; with preserveOnClick the normal click follows.
  // With the dimmer the control is lifted above it.
  void SetHighlight(bool useDimmer, Callback<> action, bool preserveOnClick) override;
  void ClearHighlight() override;
  bool IsHighlighted() const { return highlighted; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Route();
  void ApplyInteractable();
  std::shared_ptr<Event<>> Routing();

  std::string idSuffix;
  bool initialized = false;
  bool registered = false;
  bool interactable = true;
  bool locked = false;
  bool highlighted = false;
  std::optional<HighlightData> highlight;
  std::shared_ptr<Event<>> onClick = std::make_shared<Event<>>();
};

}  // namespace dravik
