// What every control that the first-time flow can point at offers: an id, its object and rectangle,
// a lock, and a highlight that lifts it above the flow's dimmer and takes over its click. Buttons do
// this through UIButtonData; other objects through UIHighlightData. HighlightHelper holds the steps
// both share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/enums/feature_flag.h"
#include "engine/core/callback.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace dravik {

// A highlight in force: the canvas and raycaster added to lift the target over the dimmer (with the
// dimmer only), the lifted rectangle, and the flow's click action.
struct HighlightData {
  Ref<ui::Canvas> canvas;
  Ref<ui::Raycaster> raycaster;
  Ref<ui::Rect> transform;
  Callback<> action;
};

class IHighlight {
 public:
  virtual ~IHighlight() = default;
  virtual std::string ID() const = 0;
  virtual Ref<Object> HighlightObject() const = 0;
  virtual Ref<Object> CustomHighlight() const = 0;
  virtual Ref<ui::Rect> RectTransform() const = 0;
  virtual std::optional<HighlightData>& Highlight() = 0;
  // Where the small mentor bubble sits while this target is highlighted; none: beside its rectangle.
  virtual Ref<ui::Rect> MentorDialogRoot() const = 0;
  virtual bool CheckFlags(const std::vector<FeatureFlag>& flags) const = 0;
  virtual void SetLock(bool value) = 0;
  virtual void SetHighlight(bool useDimmer, Callback<> action, bool preserveOnClick) = 0;
  virtual void ClearHighlight() = 0;
};

// The first-time flow's list of targets, found by id.
class IButtonRegistry {
 public:
  virtual ~IButtonRegistry() = default;
  virtual void RegisterButton(Ref<IHighlight> target) = 0;
  virtual void UnregisterButton(const IHighlight& target) = 0;
};

namespace HighlightHelper {
// The sort order a target lifted over the dimmer draws at.
int LiftedOrder();
void SetHighlight(IHighlight& target, bool useDimmer, Callback<> action, bool preserveOnClick);
void ClearHighlight(IHighlight& target);
std::string ParseID(const std::string& id, const std::string& suffix, bool isDynamic);
// The registry the targets join (the first-time flow's); none leaves them unregistered.
void SetRegistry(Ref<IButtonRegistry> value);
Ref<IButtonRegistry> Registry();
}  // namespace HighlightHelper

// A highlight target that is not a button (a list row, a card).
class UIHighlightData : public Component, public IHighlight {
 public:
  std::string id;
  bool dynamic = false;  // the id suffix comes from code: registration waits for Initialize
  Ref<Object> customHighlight;
  Ref<ui::Rect> mentorDialogRoot;

  void Initialize(std::string suffix = {});
  bool Registered() const { return registered; }

  std::string ID() const override { return HighlightHelper::ParseID(id, idSuffix, dynamic); }
  Ref<Object> HighlightObject() const override { return OwnerRef(); }
  Ref<Object> CustomHighlight() const override { return customHighlight; }
  Ref<ui::Rect> RectTransform() const override { return Owner().Get<ui::Rect>(); }
  std::optional<HighlightData>& Highlight() override { return highlight; }
  Ref<ui::Rect> MentorDialogRoot() const override { return mentorDialogRoot; }
  bool CheckFlags(const std::vector<FeatureFlag>&) const override { return true; }
  void SetLock(bool) override {}
  void SetHighlight(bool useDimmer, Callback<> action, bool) override {
    HighlightHelper::SetHighlight(*this, useDimmer, std::move(action), false);
  }
  void ClearHighlight() override { HighlightHelper::ClearHighlight(*this); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string idSuffix;
  bool registered = false;
  bool initialized = false;
  std::optional<HighlightData> highlight;
};

}  // namespace dravik
