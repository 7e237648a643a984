// The overlay "OVERLAY_PLAYER_EDIT", opened from the profile: the player's name and icon. A new name
// goes to the server at once, on its own call, whose refusals (a taken name, 660; a name not allowed,
// 661) are told on the page and never in a popup. A chosen icon waits while the page is open and is
// sent, alone, when it hides. The icon grid shows every icon of the static data, the unlocked ones
// first (newest unlocks in front) and the others locked.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/api/requests/account.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class RefreshHandler;

// One cell of the icon grid.
class UIPlayerEditIcon : public Component {
 public:
  static constexpr float LOCKED_ALPHA = 0.35f;

  Ref<StreamedIcon> icon;
  Ref<Object> lockImage;
  Ref<ui::Button> button;
  Ref<ui::CanvasGroup> canvas;  // dims the cell
  Ref<ui::Image> bg;

  // Keeps both, makes the button's click call only this cell's, and streams the sprite.
  void Initialize(std::string iconId, Callback<std::string> onClick);
  // The sprite from the icon id in lower case, with the spinner on until it arrives.
  void StreamSprite();
  void Release();
  void SetLocked(bool value);
  void OnClick();

  const std::string& IconId() const { return iconId; }
  bool Locked() const { return locked; }

 private:
  std::string iconId;
  Callback<std::string> onClick;
  bool locked = false;
};

// Restarts a short pop of the selector's frame each time it lands on a cell.
class SelectorPulse : public Component {
 public:
  static constexpr float SECONDS = 0.25f;
  static constexpr float FROM_SCALE = 1.18f;

  void Restart() { elapsed = 0; }
  void Update() override;

 private:
  float elapsed = SECONDS;
};

class PlayerEditPage : public Page {
 public:
  enum class NameState { Empty = 0, Waiting = 1, Processing = 2, Info = 3, Initialize = 4 };

  struct ProfileData {
    std::string name, iconId, badgeId;

    bool HasData() const { return !name.empty() || !iconId.empty() || !badgeId.empty(); }
    // The change as an identity update: only the non-empty parts travel.
    request::UpdateIdentity Request() const;
  };

  struct Tab {
    Ref<ui::Toggle> toggle;
    Ref<Object> target;
  };

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;

  void OnIdentityRefreshed(const PlayerIdentity* identity);
  void SetIcon(const std::string& iconId);
  void OnClick_IconSelected(const std::string& iconId);
  void OnInput_NameChanged(const std::string& value);
  void OnClick_AcceptName();
  void OnClick_Close();

  NameState State() const { return nameState; }
  Ref<ui::InputField> NameInput() const { return inputNameChange; }
  Ref<TextLocalized> NameInfo() const { return textNameInfo; }
  Ref<ui::Button> AcceptButton() const { return buttonNameAccept; }
  Ref<Object> Selector() const { return selectorIcon; }
  // The icon cell the selector is on, or none while it is hidden.
  std::string SelectedIcon() const;
  const std::map<std::string, Ref<UIPlayerEditIcon>>& Icons() const { return loadedIcons; }
  // The cells as the grid orders them.
  std::vector<Ref<UIPlayerEditIcon>> IconsInGridOrder() const;
  const ProfileData& Current() const { return currentData; }
  const ProfileData& Updated() const { return updatedData; }
  bool Loading() const { return layoutLoading && layoutLoading->ActiveSelf(); }
  const std::vector<Tab>& Tabs() const { return tabs; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize();
  void SetNameState(NameState state);
  void SetupOnce();

  Ref<Object> layoutLoading;
  Ref<Object> layoutTabs;
  Ref<Object> buttonBadge;
  std::vector<Tab> tabs;
  Ref<ui::InputField> inputNameChange;
  Ref<TextLocalized> textNameInfo;
  Ref<ui::Button> buttonNameAccept;
  Ref<Object> buttonIcon;
  Ref<Object> buttonSpinner;
  std::function<Ref<UIPlayerEditIcon>(ui::Node parent)> protoIcon;
  Ref<Object> iconParent;
  Ref<Object> selectorIcon;
  Ref<SelectorPulse> selectorPulse;
  bool initialized = false;
  TaskHandle initOp;
  int32_t nameMaxLength = 0;
  // In the static data's list order; the order of the map's keys is not that order.
  std::vector<std::string> iconOrder;
  std::map<std::string, Ref<UIPlayerEditIcon>> loadedIcons;
  ProfileData currentData;
  ProfileData updatedData;
  Ref<RefreshHandler> refreshHandler;
  NameState nameState = NameState::Initialize;
};

}  // namespace dravik
