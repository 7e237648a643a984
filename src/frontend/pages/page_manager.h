// The scene's one page stack. Screens open pages by id: Push puts one on top, Pop takes the top one off.
// The stack decides which pages are visible (a full-screen page hides what lies beneath it, the main
// tabs included), which has focus (header state, back key), how the 3D menu scene behind them shows,
// and where each draws: the first stacked page at 51, the next at 52, and so on. Push and Pop may be
// called again from inside a page's OnShow and OnHide.
//
// It is also the network layer's popup handler: a failing critical call shows its retry dialog here,
// above the first-time flow's dimmer, and a dialog asked for while one is up waits for it to close.
// The request queue waits for the answer, so a dialog that is up or waiting when the scene (and its
// stack) goes is handed to the next scene's stack and shown there.
//
//   auto confirm = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION);
//   if (confirm) confirm->InitYesNo("QUIT_TITLE", {}, "QUIT_TEXT", {}, Bind(&X::Quit), {});
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/pages/page.h"
#include "online/network_hooks.h"
#include "toolbox/core/singleton.h"
#include "toolbox/debug/script_hooks.h"

namespace dravik {

class PageManager : public Singleton<PageManager>, public INetworkPopupHandler, public script::PageStack {
 public:
  // The new top page after each push and pop.
  static inline Event<Ref<Page>> onPageChange;

  // The parts beside the stack (see page_hooks.h); each may stay empty.
  void SetMainTabs(Ref<IMainTabs> tabs) { mainTabs = tabs; }
  void SetHeader(Ref<IMenuHeader> value) { header = value; }
  void SetCamera(Ref<IMenuCamera> value) { camera = value; }
  void SetAnalytics(Ref<IMenuAnalytics> value) { analytics = value; }
  IMainTabs* MainTabs() const { return mainTabs.Get(); }
  IMenuHeader* Header() const { return header.Get(); }

  // Pages register themselves when first active and leave when destroyed. The first of two pages with
  // one id wins every lookup.
  void RegisterPage(Ref<Page> page);
  void UnregisterPage(Page& page);
  Ref<Page> Find(std::string_view pageId) const;
  bool IsPageRegistered(std::string_view pageId) const { return static_cast<bool>(Find(pageId)); }
  std::vector<FeatureFlag> GetRequiredFlags(std::string_view pageId) const;

  // Opens a page on top; none when no page has the id or it is stacked already.
  Ref<Page> Push(std::string_view pageId, const std::string& extraParam = {});
  template <class T>
  Ref<T> Push(std::string_view pageId, const std::string& extraParam = {}) {
    return Push(pageId, extraParam).As<T>();
  }
  // Closes the top page, whatever the id says (the id names the page the caller expects on top).
  void Pop(std::string_view pageId);
  // Closes this page only if it is still stacked, wherever it lies; false if it was not. For callers
  // that close "their" page from a late answer.
  bool ClosePage(const Page& page);
  // Pops every stacked page, top first, and drops every network dialog up or waiting.
  void Clear();
  // Drops the dialogs handed over by a stack that went while none was there (a reload between scenes).
  static void DropCarriedDialogs() { carriedDialogs.clear(); }

  bool IsInStack(std::initializer_list<std::string_view> pageIds) const;
  bool IsStacked(const Page& page) const;
  // The first stacked page with the id that is a T, bottom first; else the current tab page if it fits.
  template <class T>
  Ref<T> GetPageFromStack(std::string_view pageId) const {
    for (auto& p : stack)
      if (p && p->PageId() == pageId)
        if (auto t = p.template As<T>()) return t;
    auto tab = CurrentTab();
    return tab && tab->PageId() == pageId ? tab.template As<T>() : Ref<T>();
  }
  int Depth() const { return static_cast<int>(stack.size()); }
  // The top of the stack, or the current tab page while the stack is empty.
  Ref<Page> TopmostPage() const;
  static std::string TopmostPageId();
  // Blur and orbit of the 3D scene from the visible pages.
  void UpdateMenuCameraState(Ref<Page> activeTab);

  // INetworkPopupHandler: a dialog that only its buttons close, drawn above the first-time flow.
  void ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams, std::string contentTag,
                             std::vector<std::string> contentParams, std::function<void()> onFirstButton,
                             std::string firstButtonTag, std::function<void()> onSecondButton,
                             std::string secondButtonTag) override;
  void ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag, std::function<void()> onButton,
                  bool keepOpen) override;
  // Dialogs waiting for the confirmation page to close.
  size_t PendingDialogs() const { return pendingDialogs.size(); }

  // script::PageStack
  std::vector<std::string> OpenPages() const override;
  std::string BasePage() const override;

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Dialog {
    std::string titleTag;
    std::vector<std::string> titleParams;
    std::string contentTag;
    std::vector<std::string> contentParams;
    std::function<void()> onFirst;
    std::string firstTag;
    std::function<void()> onSecond;
    std::string secondTag;
    bool closeOnClick = true;
    uint64_t serial = 0;  // tells an answered dialog from the one shown after it
  };
  Ref<Page> CurrentTab() const;
  void Focus(const Ref<Page>& page);
  void Unfocus(const Ref<Page>& page);
  // Shows the pages from the top down to the first full-screen one and hides those beneath it.
  void UpdateVisibility();
  void ShowDialog(Dialog dialog);
  // Shows the first waiting dialog if the confirmation page is free; false when it is not shown.
  bool ShowPendingDialog();
  // The unanswered dialogs, the one up first, for the stack that comes after this one.
  void HandOverDialogs();

  std::vector<Ref<Page>> registeredPages;
  std::vector<Ref<Page>> stack;  // bottom first
  std::deque<Dialog> pendingDialogs;
  std::optional<Dialog> shownDialog;  // up and not answered
  uint64_t nextSerial = 1;
  // Handed over by a stack that went while no other was there; the next one to wake takes them.
  static inline std::deque<Dialog> carriedDialogs;
  Ref<IMainTabs> mainTabs;
  Ref<IMenuHeader> header;
  Ref<IMenuCamera> camera;
  Ref<IMenuAnalytics> analytics;
};

}  // namespace dravik
