// What the page stack needs from the parts of the menu that sit beside it: the main tabs, the menu
// header, the 3D camera scene behind the pages, and the analytics sink. Each is plugged into the
// PageManager by the screen that owns it; with none plugged in the stack simply does without.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace dravik {

class Page;

// The header's modes; a page names the one it wants while it has focus.
enum class HeaderState { None = 0, Currency = 1, CurrencyProfile = 2, CurrencyBack = 3, Inherit = 4, Back = 5,
                         CurrencyProfileRep = 6 };

// The five main tab pages, switched by the tab bar rather than stacked.
class IMainTabs {
 public:
  virtual ~IMainTabs() = default;
  // The tab page showing now; none while a switch runs.
  virtual Ref<Page> CurrentUIPage() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Switches to a tab; false when a switch cannot start now.
  virtual bool ActivateTab(const std::string& pageId, const std::string& extraParam) = 0;
};

class IMenuHeader {
 public:
  virtual ~IMenuHeader() = default;
  virtual void SetState(HeaderState state) = 0;
};

// The 3D scene behind the menu pages.
class IMenuCamera {
 public:
  virtual ~IMenuCamera() = default;
  virtual void ShowCameraScene(bool touchOrbit, bool blur) = 0;
  virtual void HideCameraScene(bool blur) = 0;
};

// Analytics of the menus: one "MenuEntered" event for each opened page.
class IMenuAnalytics {
 public:
  virtual ~IMenuAnalytics() = default;
  virtual void MenuEntered(std::string_view pageId) = 0;
};

}  // namespace dravik
