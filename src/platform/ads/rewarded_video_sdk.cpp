#include "platform/ads/rewarded_video_sdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/theme.h"

namespace dravik {

// The stand-in's advert: a full-screen card with a progress bar, a countdown and a close button. It
// lives across scene loads, as a real advert sits above the game whatever the game does beneath it.
class StandInAdvert : public Component {
 public:
  static constexpr int SORTING_ORDER = 26000;  // above every page, dialog, fader and busy overlay

  // Copies the shared pointer, not the bool, so the flag can still be read after the sdk is
  // destroyed.
  explicit StandInAdvert(DesktopRewardedVideoSdk& sdk) : sdk(&sdk), alive(sdk.alive) {}

  void Build(ui::Node root) {
    using namespace theme;
    root.Panel("Backdrop", Color::Rgb(0x07090d)).Fill();
    auto card = Card(root, "Card", Color::Rgb(0x1d3b52));
    card.Anchor(ui::Align::Center).Size(900, 1180);
    auto column = card.Column("Column", {.gap = GAP * 2, .padding = ui::Padding::All(MARGIN * 1.5f),
                                         .align = ui::Align::Center, .stretch = true});
    column.Fill();
    auto tag = column.Literal("Tag", "ADVERT", CaptionStyle());
    tag->SetAlign(HAlign::Center);
    auto badge = column.Panel("Badge", palette::ACCENT, RoundedSprite(200));
    badge.Size(400, 400);
    IconLabel(badge, "Icon", Icon::Fuel, 220).Free().Fill();
    auto title = column.Literal("Title", "DUNEFIZZ", HeadingStyle());
    title->SetAlign(HAlign::Center);
    auto line = column.Literal("Line", "The drink that keeps the dust out of your throat.", BodyStyle());
    line->SetAlign(HAlign::Center);
    auto track = column.Panel("Track", palette::SUNKEN, RoundedSprite(16));
    track.Size(-1, 32);
    auto fill = track.Panel("Fill", palette::GOOD, RoundedSprite(16));
    fill.Fill();
    bar = fill.Obj()->Get<ui::Image>();
    bar->SetType(ui::ImageType::Filled);
    bar->SetFill(ui::FillMethod::Horizontal);
    bar->SetFillAmount(0);
    countdown = column.Literal("Countdown", "", CaptionStyle());
    countdown->SetAlign(HAlign::Center);
    // Created without text, since SetButtonText needs the button to exist and later swaps the same
    // label to "Collect".
    close = QuietButton(column, "AdvertClose", "", Bind([this] { OnClose(); }));
    SetButtonText("Close");
  }

  void Update() override {
    if (rewarded) return;
    // Unscaled time keeps the countdown in real seconds even if the game beneath is paused or
    // slowed.
    watched += Time::UnscaledDelta();
    Refresh();
    if (watched >= DesktopRewardedVideoSdk::ADVERT_SECONDS) Reward();
  }

  void Reward() {
    if (rewarded) return;
    // Set before any event goes out, so a handler that comes back here returns at once and the
    // reward is paid once. It also stops Refresh from writing the countdown text again.
    rewarded = true;
    watched = DesktopRewardedVideoSdk::ADVERT_SECONDS;
    Refresh();
    countdown->SetText("Reward earned");
    SetButtonText("Collect");
    if (*alive) sdk->Finish(true);
  }

  void OnClose() {
    if (!*alive) return;
    auto* owner = sdk;
    // Cleared before the event, so a closed handler already sees AdvertShowing as false and can
    // show the next advert without being refused.
    owner->advert = {};
    owner->onAdClosed.Invoke();
    Object::Destroy(OwnerRef());
  }

 private:
  void Refresh() {
    bar->SetFillAmount(std::clamp(watched / DesktopRewardedVideoSdk::ADVERT_SECONDS, 0.f, 1.f));
    // Rounds up, so 1.2 seconds watched leaves 3.8 and reads "Reward in 4 s", with the bar at
    // 0.24. A long frame can overshoot the end, hence the clamps here and on the bar.
    int left = static_cast<int>(std::ceil(DesktopRewardedVideoSdk::ADVERT_SECONDS - watched));
    if (!rewarded) countdown->SetText("Reward in " + std::to_string(std::max(left, 0)) + " s");
  }
  void SetButtonText(const std::string& text) {
    if (auto label = close->Owner().Find("Label")) label->Get<ui::Text>()->SetText(text);
  }

  DesktopRewardedVideoSdk* sdk;
  std::shared_ptr<bool> alive;
  Ref<ui::Image> bar;
  Ref<ui::Text> countdown;
  Ref<ui::Button> close;
  float watched = 0;
  bool rewarded = false;
};

DesktopRewardedVideoSdk::DesktopRewardedVideoSdk() = default;

// The flag drops before the advert is destroyed, so the advert makes no further call into this
// object. No closed event is raised on this path.
DesktopRewardedVideoSdk::~DesktopRewardedVideoSdk() {
  *alive = false;
  if (advert) Object::Destroy(advert->OwnerRef());
}

void DesktopRewardedVideoSdk::Init(const std::string& appKey) {
  given.appKey = appKey;
  ++given.initCount;
}

void DesktopRewardedVideoSdk::ShowRewardedVideo(const std::string& placementName) {
  // Recorded before the checks, so refused requests are listed too.
  given.shownPlacements.push_back(placementName);
  if (given.initCount == 0) {
    onAdShowFailed.Invoke(ERROR_NOT_INITIALISED, "not initialised");
    return;
  }
  // Zero means no failure is armed. Code and description are both taken out before the handler
  // runs, so a handler that shows again is not failed twice. A show before Init returns earlier
  // and leaves the failure armed.
  if (failCode != 0) {
    int code = std::exchange(failCode, 0);
    onAdShowFailed.Invoke(code, std::exchange(failDescription, {}));
    return;
  }
  if (advert) {
    onAdShowFailed.Invoke(ERROR_SHOWING, "an advert is showing");
    return;
  }
  if (!available || capped.contains(placementName)) {
    onAdShowFailed.Invoke(ERROR_NO_FILL, "no advert to show");
    return;
  }
  // Kept for Finish, which names it in the reward.
  placement = placementName;
  auto root = ui::Node::Root("StandInAdvert", StandInAdvert::SORTING_ORDER);
  // Without this a scene load would take the advert down with the old scene, before it could
  // report its close.
  World::Get().Scenes().KeepAcrossLoads(root.Obj());
  advert = root.With<StandInAdvert>(*this);
  advert->Build(root);
  // Raised last, when the advert is stored and built, so handlers find it showing.
  onAdOpened.Invoke();
  onAdStarted.Invoke();
}

void DesktopRewardedVideoSdk::Finish(bool rewarded) {
  if (!rewarded) return;
  // Ended comes before rewarded; WatchToEnd therefore yields ended, rewarded, closed.
  onAdEnded.Invoke();
  onAdRewarded.Invoke(AdPlacementInfo{placement, "Fuel", 1});
}

void DesktopRewardedVideoSdk::SetAvailable(bool value) {
  // Setting the same value again raises nothing. An advert already on screen plays on when
  // availability drops.
  if (available == value) return;
  available = value;
  onAvailabilityChanged.Invoke(value);
}

void DesktopRewardedVideoSdk::SetCapped(const std::string& placementName, bool value) {
  if (value)
    capped.insert(placementName);
  else
    capped.erase(placementName);
}

void DesktopRewardedVideoSdk::FailNextShow(int code, std::string description) {
  failCode = code;
  failDescription = std::move(description);
}

bool DesktopRewardedVideoSdk::AdvertShowing() const { return static_cast<bool>(advert); }

void DesktopRewardedVideoSdk::WatchToEnd() {
  if (!advert) return;
  advert->Reward();
  // Goes through CloseAdvert, which tests the reference again, because a reward handler may
  // already have closed the advert.
  CloseAdvert();
}

void DesktopRewardedVideoSdk::CloseAdvert() {
  if (advert) advert->OnClose();
}

}  // namespace dravik
