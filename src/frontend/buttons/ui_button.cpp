/*
 * Switches button looks by showing one of several layout objects, and drives the spinner button,
 * its dots and the icon with value. UIButton polls the press state each frame and returns to the
 * last layout that was not Pressed. SpinnerButton derives everything it shows from a single state,
 * so callers change that state and not the parts.
 */
#include "frontend/buttons/ui_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace dravik {
namespace {
FormatValues Values(const std::vector<std::string>& values) { return FormatValues(values.begin(), values.end()); }

void ShowSprite(const Ref<ui::Image>& image, const std::optional<ui::Sprite>& sprite) {
  if (!image) return;
  // No sprite hides the image's whole object, so an old picture cannot stay on show.
  image->Owner().SetActive(sprite.has_value());
  if (sprite) image->SetSprite(*sprite);
}
}  // namespace

void UIButton::SetButtonLayout(Layout layout) {
  if (layout == Layout::Undefined) return;
  if (layoutEnabled) layoutEnabled->SetActive(layout == Layout::Enabled);
  if (layoutDisabled) layoutDisabled->SetActive(layout == Layout::Disabled);
  if (layoutPressed) layoutPressed->SetActive(layout == Layout::Pressed);
  // A disabled look can still take clicks when interactableInDisabledState is set.
  SetEnabled(layout != Layout::Disabled || interactableInDisabledState);
  // Pressed is never remembered, since Update restores this layout on release.
  if (layout != Layout::Pressed) defaultLayout = layout;
}

void UIButton::SetButtonColor(Color c) {
  auto paint = [](const Ref<Object>& layout, Color color) {
    if (!layout) return;
    if (auto image = layout->Get<ui::Image>()) image->SetColor(color);
  };
  paint(layoutEnabled, c);
  // The pressed copy is a fifth darker, and its alpha moves towards opaque: 0.5 becomes 0.6, while
  // 1 stays 1. The disabled layout keeps its own colour.
  paint(layoutPressed, Color{c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 0.8f * c.a + 0.2f});
}

void UIButton::Update() {
  ui::Button::Update();
  if (!layoutPressed) return;
  // Acts only when the press state changes, so a layout set in between is not overwritten every
  // frame.
  if (IsPressed() && !pressedLook) {
    pressedLook = true;
    SetButtonLayout(Layout::Pressed);
  } else if (!IsPressed() && pressedLook) {
    pressedLook = false;
    SetButtonLayout(defaultLayout);
  }
}

void SpinnerButton::SetButtonState(State state) {
  buttonState = state;
  bool processing = state == State::Processing;
  // Locked still takes clicks; Inactive and Processing do not.
  if (button) button->SetInteractable(state == State::Active || state == State::Locked);
  if (spinner) spinner->SetActive(processing);
  if (rootTitle) rootTitle->SetActive(!processing);
  if (background) background->SetColor(BackgroundColor());
  // A button that tints its own picture by its touch state would paint over the state's colour: the
  // state's colour becomes the tint's base (kept while processing, which has no colour of its own).
  if (button && button->useColors && background && (!button->targetGraphic || button->targetGraphic == background) && !processing) {
    // The second and third tints are lighter and darker variants: a channel of 0.5 becomes 0.56
    // and 0.42.
    Color c = BackgroundColor();
    button->colors = {c, Lerp(c, Color::White(), 0.12f), Lerp(c, Color::Black(), 0.16f), c};
  }
  // The group hides its contents through alpha and leaves the objects active. The text is switched
  // by itself only when there is no group.
  if (contents) {
    contents->alpha = processing ? 0.0f : 1.0f;
    contents->blocksRaycasts = !processing;
    contents->interactable = !processing;
  } else if (text) {
    text->SetTextEnabled(!processing);
  }
}

Color SpinnerButton::BackgroundColor() const {
  switch (buttonState) {
    case State::Active: return colorActive;
    case State::Locked: return colorLocked;
    case State::Inactive: return colorInactive;
    case State::Processing: break;
  }
  return Color::White();
}

void SpinnerButton::SetTitle(const std::optional<ui::Sprite>& sprite, const std::string& titleTag,
                             const std::vector<std::string>& values) {
  if (text) text->SetFormat(titleTag, Values(values));
  ShowSprite(icon, sprite);
}

void SpinnerButton::SetButtonId(const std::string& id) {
  if (buttonData) buttonData->Initialize(id);
}

void SpinnerDots::Update() {
  // One wave across the dots every 0.9 s.
  phase += Time::UnscaledDelta() * 7.0f;
  for (size_t i = 0; i < dots.size(); ++i) {
    // Each dot trails the one before it by 1.1 radians, about 0.16 s. The negative half of the
    // sine is cut off, so a dot rests at alpha 0.3 between its peaks of 1.
    float wave = std::sin(phase - static_cast<float>(i) * 1.1f);
    if (dots[i]) dots[i]->SetAlpha(0.3f + 0.7f * std::max(0.0f, wave));
  }
}

void UIIconValue::SetLocalized(const std::optional<ui::Sprite>& sprite, const std::string& locTag,
                               const std::vector<std::string>& values) {
  ShowSprite(icon, sprite);
  text->SetFormat(locTag, Values(values));
}

void UIIconValue::SetDirect(const std::optional<ui::Sprite>& sprite, const std::string& value) {
  SetLocalized(sprite, "FORMAT_EMPTY", {value});
}

}  // namespace dravik
