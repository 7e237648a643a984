// The one speech-bubble tooltip: an optional image and a localised text next to where the player last
// touched. Asking for another while one shows swaps them (hide, then show); any finished touch or the
// back key closes it. Locked menu buttons show their reason through it.
//
//   TooltipManager::Show(std::nullopt, "GARAGE_LOCKED_INFO", {});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "frontend/buttons/ui_button_data.h"
#include "toolbox/core/singleton.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {

class TooltipObject : public Component {
 public:
  enum class Positioning { Above = 0, Below = 1 };
  static constexpr float DEFAULT_TIP_SAFE_AREA = 150;

  Ref<ui::Rect> tooltipBody;
  Ref<TextLocalized> textContent;
  Ref<ui::Image> imageContent;
  Ref<Object> imageContainer;
  Ref<ui::Rect> arrowsContainer;
  Ref<Object> upArrow, downArrow;
  Ref<ui::Image> tooltipBG;
  float tipSafeArea = DEFAULT_TIP_SAFE_AREA;  // how far the arrow may stray from the bubble's centre

  // x, y: the touch in the manager's canvas units (x from the left, y from the middle); the arrow follows x.
  void SetContent(float x, float y, const std::optional<ui::Sprite>& image, const std::string& textTag);
  void SetPositioning(Positioning value);
  Positioning CurrentPositioning() const { return positioning; }
  Ref<ui::Rect> TooltipBody() const { return tooltipBody; }

 private:
  Positioning positioning = Positioning::Above;
};

class TooltipManager : public Singleton<TooltipManager>, public IAndroidBackButtonListener, public ILockTooltips {
 public:
  enum class State { Appearing = 0, Visible = 1, Disappearing = 2, Hidden = 3 };
  static constexpr float DEFAULT_X_MARGIN = 30;
  static constexpr float SHOW_SECONDS = 0.18f;  // the show and hide animations, real time
  static constexpr float HIDE_SECONDS = 0.12f;

  struct TooltipInfo {
    std::optional<ui::Sprite> sprite;
    std::string text;
    bool operator==(const TooltipInfo& o) const {
      return text == o.text && sprite.has_value() == o.sprite.has_value() &&
             (!sprite || (sprite->texture == o.sprite->texture && sprite->pixelMin == o.sprite->pixelMin &&
                          sprite->pixelMax == o.sprite->pixelMax));
    }
  };

  // The layer with its bubble, on its own canvas above the pages.
  static Ref<TooltipManager> Create(std::string name = "TooltipManager");

  Ref<ui::Canvas> canvas;
  Ref<TooltipObject> tooltip;
  float positioningFlipY = 480;  // touches above this (from the middle) put the bubble below the finger
  Vec2 touchOffsetAbove{0, 150};
  Vec2 touchOffsetBelow{0, -150};
  float xMargin = DEFAULT_X_MARGIN;

  // None without a manager. The close action replaces the stored one even when the request is dropped.
  static Ref<TooltipObject> Show(const std::optional<ui::Sprite>& image, const std::string& text,
                                 std::function<void()> closeCallback);
  static void Hide();
  static std::string Accent(std::string content) { return content; }

  Ref<TooltipObject> Tooltip() const { return tooltip; }
  State CurrentState() const { return currentState; }
  Vec2 GetCanvasPosition(Vec2 screen) const;
  void OpenTooltip(Vec2 position, const std::optional<ui::Sprite>& image, const std::string& text);
  void CloseTooltip();
  void SetTooltipBodyPosition(float canvasWidth, float midpoint, float thirdWidth, Vec2 position);

  // The ends of the show and hide animations.
  void AnimEvent_ShowExit();
  void AnimEvent_HideExit();

  // ILockTooltips: a locked control's reason.
  void Show(const std::string& tooltipKey, Ref<Object> anchor) override;

  std::string ListenerName() const override { return Owner().Name(); }
  void OnBackKeyPressed() override { CloseTooltip(); }

  void Start() override;
  void Update() override;

 private:
  void Internal_Show(const std::optional<ui::Sprite>& sprite, const std::string& text);
  Task Task_CloseCurrentTooltipAndOpenNew(Vec2 position, std::optional<ui::Sprite> image, std::string text);
  Task task_Animate(bool show);
  void SetLayerEnabled(bool on);
  Vec2 CanvasSize() const;

  Vec2 cachedInputPosition{0};
  State currentState = State::Hidden;
  TaskHandle currentTask;
  TaskHandle animation;
  TooltipInfo currentTooltipInfo;
  std::function<void()> closeCallback;
};

}  // namespace dravik
