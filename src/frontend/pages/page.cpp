/*
 * Carries a menu screen through its life between the page stack and the scene. Awake switches the
 * content off and registers the page; OnShow switches it on, sets the draw order and may lay the
 * page's lighting over the scene's; OnHide takes both back. SetContentActive also drives the back
 * key listener through OnContentActive. Setup has to come before Awake, which already works on the
 * content objects.
 */
#include "frontend/pages/page.h"

#include "engine/render/light.h"
#include "frontend/pages/page_manager.h"
#include "toolbox/json_fields.h"

namespace dravik {

void Page::Setup(PageSetup value, std::vector<Ref<Object>> content) {
  setup = std::move(value);
  contentPages = std::move(content);
}

std::vector<FeatureFlag> Page::RequiredFlags() const {
  std::vector<FeatureFlag> flags;
  for (auto& name : setup.requiredFlags) {
    auto flag = json::EnumFromString<FeatureFlag>(name);
    // Null is dropped as well, otherwise a redirect would demand that the player own it.
    if (flag && *flag != FeatureFlag::Null) flags.push_back(*flag);
  }
  return flags;
}

bool Page::IsContentActive() const {
  auto first = FirstContentPage();
  return first && first->ActiveInHierarchy();
}

bool Page::IsTopPage() const {
  if (!PageManager::HasInstance()) return false;
  auto top = PageManager::Instance()->TopmostPage();
  return top && top->PageId() == PageId();
}

Ref<ui::Canvas> Page::Canvas() const { return Owner().Get<ui::Canvas>(); }
Ref<ui::CanvasGroup> Page::CanvasGroup() const { return Owner().Get<ui::CanvasGroup>(); }

void Page::SetContentActive(bool active) {
  // Objects already in the wanted state are left alone, but OnContentActive runs on every call and
  // needs its own guard against repeats.
  for (auto& content : contentPages)
    if (content && content->ActiveSelf() != active) content->SetActive(active);
  OnContentActive(active);
}

void Page::PopSelf() {
  if (PageManager::HasInstance()) PageManager::Instance()->Pop(PageId());
}

void Page::OnShow(const std::string&) {
  shown = true;
  SetContentActive(true);
  if (setup.type != PageType::MainPage && PageManager::HasInstance())
    if (auto canvas = Canvas()) {
      canvas->overrideSorting = true;
      // With the default base of 50, a page shown at depth 1 draws at 51 and one at depth 2 at 52,
      // so the later page lies on top. Main tab pages keep their canvas's own order.
      canvas->sortingOrder = PageManager::Instance()->Depth() + SortBase();
    }
  if (setup.useWeather) ApplyLighting();
}

void Page::OnHide() {
  shown = false;
  SetContentActive(false);
  RestoreLighting();
}

void Page::ApplyLighting() {
  auto& look = RenderSettings::Current();
  auto sun = RenderSettings::Sun();
  // Shown twice without a hide between, the first capture is the scene's own.
  if (!storedSettings) {
    StoredSettings stored{.ambient = look.ambient, .reflectionIntensity = look.reflectionIntensity,
                          .fogDensity = look.fogDensity, .fogColor = look.fogColor};
    if (sun)
      stored.sun = StoredSettings::Sun{sun->color, sun->intensity, sun->shadowStrength, sun->Owner().Rotation(),
                                       sun->Owner().Position()};
    storedSettings = stored;
  }
  const auto& l = setup.lighting;
  if (sun) {
    sun->intensity = l.sunIntensity;
    sun->shadowStrength = l.shadowStrength;
    sun->color = l.sunColor;
  }
  look.reflectionIntensity = l.reflectionIntensity;
  // The renderer has one ambient colour: the intensity scales it.
  Color ambient = l.useSkyColor ? l.skyColor : storedSettings->ambient;
  // Alpha is not scaled. A scene red of 0.4 at intensity 1.5 gives 0.6; since the base is the
  // stored colour and not the current one, a second call gives 0.6 again and not 0.9.
  look.ambient = {ambient.r * l.ambientIntensity, ambient.g * l.ambientIntensity, ambient.b * l.ambientIntensity, ambient.a};
  look.fogDensity = l.fogDensity;
  look.fogColor = l.fogColor;
  // Compared with the squared length, so a vector shorter than 0.00001 counts as zero and leaves
  // the sun's own value.
  constexpr float ZERO = 1e-10f;
  if (sun && glm::dot(l.sunRotation, l.sunRotation) >= ZERO) sun->Owner().SetRotation(Euler(l.sunRotation));
  if (sun && glm::dot(l.sunPosition, l.sunPosition) >= ZERO) sun->Owner().SetPosition(l.sunPosition);
}

void Page::RestoreLighting() {
  if (!storedSettings) return;
  // Copied out before the reset, which frees the slot so that the next ApplyLighting captures the
  // scene afresh. A second hide finds nothing stored and changes nothing.
  StoredSettings stored = *storedSettings;
  storedSettings.reset();
  auto& look = RenderSettings::Current();
  look.ambient = stored.ambient;
  look.reflectionIntensity = stored.reflectionIntensity;
  // The sun as it was, when there was one then and there is one still.
  if (auto sun = RenderSettings::Sun(); sun && stored.sun) {
    sun->color = stored.sun->color;
    sun->intensity = stored.sun->intensity;
    sun->shadowStrength = stored.sun->shadowStrength;
    sun->Owner().SetRotation(stored.sun->rotation);
    sun->Owner().SetPosition(stored.sun->position);
  }
  look.fogDensity = stored.fogDensity;
  look.fogColor = stored.fogColor;
}

void Page::OnFocusGained() {
  focused = true;
  if (!PageManager::HasInstance()) return;
  if (auto* header = PageManager::Instance()->Header()) header->SetState(setup.menuHeaderState);
}

void Page::OnFocusLost() { focused = false; }

void Page::OnBackButtonPressed() {
  if (setup.type == PageType::Fullscreen || setup.type == PageType::Popup) PopSelf();
}

void Page::OnContentActive(bool active) {
  // The flag keeps adding and removing in pairs: a second activation registers no second listener,
  // and a deactivation without an earlier activation removes none.
  if (!setup.backButtonEnabled || listening == active) return;
  listening = active;
  if (active)
    AndroidBackListener::AddListener(this);
  else
    AndroidBackListener::RemoveListener(this);
}

void Page::OnBackKeyPressed() {
  if (setup.backButtonEnabled && !ClosesOnlyByButtons()) OnBackButtonPressed();
}

void Page::Awake() {
  // The page starts hidden whatever state its content was built in. As listening is still false,
  // the base hook removes no listener here.
  SetContentActive(false);
  if (PageManager::HasInstance()) PageManager::Instance()->RegisterPage(Ref<Page>(this));
}

void Page::OnDestroy() {
  // A page destroyed while its content is active has had no deactivation to unregister it, so the
  // listener is removed here.
  if (listening) AndroidBackListener::RemoveListener(this);
  if (PageManager::HasInstance()) PageManager::Instance()->UnregisterPage(*this);
}

}  // namespace dravik
