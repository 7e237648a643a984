// Button kinds of the menus. UIButton swaps whole layouts for its enabled, disabled and pressed looks;
// SpinnerButton shows a spinner in place of its title while a request is in flight; NitroButton is the
// race's boost button; UIIconValue is an icon beside a localised value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "frontend/buttons/ui_button_data.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class UIButton : public ui::Button {
 public:
  enum class Layout { Undefined = 0, Enabled = 1, Disabled = 2, Pressed = 3 };

  Ref<Object> layoutEnabled, layoutDisabled, layoutPressed;  // each optional
  bool interactableInDisabledState = false;

  // Shows the layout's objects. Disabled switches the button off unless interactableInDisabledState;
  // Enabled and Disabled become the look a release returns to.
  void SetButtonLayout(Layout layout);
  Layout DefaultLayout() const { return defaultLayout; }
  // The enabled layout's image takes the colour; the pressed one a darker shade of it.
  void SetButtonColor(Color c);

  void Update() override;

 private:
  bool pressedLook = false;
  Layout defaultLayout = Layout::Undefined;
};

class SpinnerButton : public Component {
 public:
  enum class State { Active = 0, Locked = 1, Inactive = 2, Processing = 3 };

  // A theme button with a title, an optional icon and a spinner that shows while processing.
  static Ref<SpinnerButton> Create(ui::Node parent, std::string name, Callback<> onClick);

  Ref<ui::Button> button;
  Ref<TextLocalized> text;
  Ref<ui::CanvasGroup> contents;  // optional: hidden as a whole while processing
  Ref<ui::Image> icon;            // optional
  Ref<ui::Image> background;      // optional
  Color colorActive = Color::White(), colorLocked = Color::White(), colorInactive = Color::White();
  Ref<Object> rootTitle;  // optional
  Ref<Object> spinner;
  Ref<UIButtonData> buttonData;  // optional

  State ButtonState() const { return buttonState; }
  void SetButtonState(State state);
  Color BackgroundColor() const;
  // The title, and the icon when the button has one (shown only with a sprite).
  void SetTitle(const std::optional<ui::Sprite>& sprite, const std::string& titleTag,
                const std::vector<std::string>& values);
  // The suffix of the control's first-time-flow id.
  void SetButtonId(const std::string& id);

 private:
  State buttonState = State::Active;
};

// A row of dots that light up one after another, in real time, for a spinner.
class SpinnerDots : public Component {
 public:
  std::vector<Ref<ui::Image>> dots;
  void Update() override;

 private:
  float phase = 0;
};

class NitroButton : public ui::Button {};

class UIIconValue : public Component {
 public:
  static Ref<UIIconValue> Create(ui::Node parent, std::string name);

  Ref<ui::Image> icon;
  Ref<TextLocalized> text;

  void SetLocalized(const std::optional<ui::Sprite>& sprite, const std::string& locTag,
                    const std::vector<std::string>& values);
  // The value as it is.
  void SetDirect(const std::optional<ui::Sprite>& sprite, const std::string& value);
};

}  // namespace dravik
