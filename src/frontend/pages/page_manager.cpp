#include "frontend/pages/page_manager.h"

#include <algorithm>

#include "frontend/pages/page_ids.h"
#include "frontend/popups/confirmation_page.h"
#include "online/connection_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {
namespace {
// A page that pushes another from its OnHide could refill the stack for ever while it is cleared.
constexpr int CLEAR_LIMIT = 1000;
}  // namespace

void PageManager::Awake() {
  script::SetPageStack(Ref<script::PageStack>(this));
  if (ConnectionManager::HasInstance()) ConnectionManager::Instance()->SetPopupHandler(Ref<INetworkPopupHandler>(this));
  // Dialogs of the scene before: they show once this scene's confirmation page registers.
  for (auto& d : carriedDialogs) pendingDialogs.push_back(std::move(d));
  carriedDialogs.clear();
  ShowPendingDialog();
}

void PageManager::OnDestroy() {
  HandOverDialogs();
  Singleton<PageManager>::OnDestroy();
}

void PageManager::HandOverDialogs() {
  std::deque<Dialog> open;
  if (shownDialog) open.push_back(std::move(*shownDialog));
  shownDialog.reset();
  for (auto& d : pendingDialogs) open.push_back(std::move(d));
  pendingDialogs.clear();
  if (open.empty()) return;
  Log::Info(Logs::UI, "{} network dialog(s) go on to the next scene", open.size());
  // A stack that woke already (a scene loaded beside this one) takes them at once.
  if (HasInstance() && Instance().Get() != this) {
    auto& next = Require();
    for (auto& d : open) next.pendingDialogs.push_back(std::move(d));
    next.ShowPendingDialog();
    return;
  }
  for (auto& d : open) carriedDialogs.push_back(std::move(d));
}

// --- The registry ---

void PageManager::RegisterPage(Ref<Page> page) {
  if (!page || page->PageId().empty()) return;
  if (std::find(registeredPages.begin(), registeredPages.end(), page) != registeredPages.end()) return;
  registeredPages.push_back(page);
  ShowPendingDialog();
}

void PageManager::UnregisterPage(Page& page) {
  Ref<Page> ref(&page);
  auto at = std::find(registeredPages.begin(), registeredPages.end(), ref);
  if (at == registeredPages.end()) return;
  registeredPages.erase(at);
  if (page.Type() == PageType::MainPage) {
    auto tab = CurrentTab();
    if (!tab || tab->PageId() != page.PageId()) return;
    if (stack.empty()) Unfocus(ref);
    page.OnHide();
    return;
  }
  ClosePage(page);
}

Ref<Page> PageManager::Find(std::string_view pageId) const {
  if (pageId.empty()) return {};
  for (auto& p : registeredPages)
    if (p && p->PageId() == pageId) return p;
  return {};
}

std::vector<FeatureFlag> PageManager::GetRequiredFlags(std::string_view pageId) const {
  auto page = Find(pageId);
  return page ? page->RequiredFlags() : std::vector<FeatureFlag>{};
}

// --- The stack ---

Ref<Page> PageManager::CurrentTab() const { return mainTabs ? mainTabs->CurrentUIPage() : Ref<Page>(); }

Ref<Page> PageManager::TopmostPage() const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it) return *it;
  return CurrentTab();
}

std::string PageManager::TopmostPageId() {
  if (!HasInstance()) return {};
  auto top = Instance()->TopmostPage();
  return top ? top->PageId() : std::string();
}

bool PageManager::IsStacked(const Page& page) const {
  return std::any_of(stack.begin(), stack.end(), [&](const Ref<Page>& p) { return p.Get() == &page; });
}

bool PageManager::IsInStack(std::initializer_list<std::string_view> pageIds) const {
  for (auto& p : stack)
    if (p && std::find(pageIds.begin(), pageIds.end(), std::string_view(p->PageId())) != pageIds.end()) return true;
  return false;
}

void PageManager::Focus(const Ref<Page>& page) {
  if (page && !page->focused) page->OnFocusGained();
}

void PageManager::Unfocus(const Ref<Page>& page) {
  if (page && page->focused) page->OnFocusLost();
}

void PageManager::UpdateVisibility() {
  std::erase_if(stack, [](const Ref<Page>& p) { return !p; });
  bool covered = false;
  for (size_t i = stack.size(); i-- > 0;) {
    if (auto group = stack[i]->CanvasGroup()) CanvasGroupExtension::Ext_SetVisiblity(*group, !covered);
    covered = covered || stack[i]->Type() == PageType::Fullscreen;
  }
  if (mainTabs) mainTabs->SetVisible(!covered);
}

Ref<Page> PageManager::Push(std::string_view pageId, const std::string& extraParam) {
  auto page = Find(pageId);
  if (!page || IsStacked(*page)) return {};
  Unfocus(TopmostPage());
  stack.push_back(page);
  UpdateVisibility();
  UpdateMenuCameraState(CurrentTab());
  onPageChange.Invoke(page);
  page->OnShow(extraParam);
  // A page that opened another from its OnShow is no longer on top.
  if (page && TopmostPage() == page) Focus(page);
  if (analytics) analytics->MenuEntered(pageId);
  return page;
}

void PageManager::Pop(std::string_view) {
  if (stack.empty()) return;
  auto page = stack.back();
  stack.pop_back();
  if (page) {
    Unfocus(page);
    page->OnHide();
  }
  UpdateVisibility();
  Focus(TopmostPage());
  UpdateMenuCameraState(CurrentTab());
  onPageChange.Invoke(TopmostPage());
  ShowPendingDialog();
}

bool PageManager::ClosePage(const Page& page) {
  if (!IsStacked(page)) return false;
  if (stack.back().Get() == &page) {
    Pop(page.PageId());
    return true;
  }
  Ref<Page> ref(const_cast<Page*>(&page));
  std::erase(stack, ref);
  Unfocus(ref);
  ref->OnHide();
  UpdateVisibility();
  UpdateMenuCameraState(CurrentTab());
  ShowPendingDialog();
  return true;
}

void PageManager::Clear() {
  // Dialogs of the session being cleared must not open over the next one, here or in the next scene.
  pendingDialogs.clear();
  carriedDialogs.clear();
  shownDialog.reset();
  for (int i = 0; !stack.empty() && i < CLEAR_LIMIT; ++i) {
    auto top = stack.back();
    Pop(top ? top->PageId() : std::string());
  }
}

void PageManager::UpdateMenuCameraState(Ref<Page> activeTab) {
  if (!camera || !activeTab) return;
  bool blur = false;
  bool reachedBottom = true;
  for (size_t i = stack.size(); i-- > 0;) {
    if (!stack[i]) continue;
    blur = blur || stack[i]->BlurBackground();
    if (stack[i]->Type() == PageType::Fullscreen) {
      reachedBottom = false;
      break;
    }
  }
  if (reachedBottom) blur = blur || activeTab->BlurBackground();
  auto top = TopmostPage();
  bool orbit = stack.empty() ? activeTab->EnableTouchOrbit() : (top && top->EnableTouchOrbit());
  if (!top || !top->HideCameraView())
    camera->ShowCameraScene(orbit, blur);
  else
    camera->HideCameraScene(blur);
}

std::string PageManager::BasePage() const {
  auto tab = CurrentTab();
  return tab ? tab->PageId() : std::string();
}

std::vector<std::string> PageManager::OpenPages() const {
  std::vector<std::string> ids;
  for (auto& p : stack)
    if (p) ids.push_back(p->PageId());
  return ids;
}

// --- Network dialogs ---

void PageManager::ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams,
                                        std::string contentTag, std::vector<std::string> contentParams,
                                        std::function<void()> onFirstButton, std::string firstButtonTag,
                                        std::function<void()> onSecondButton, std::string secondButtonTag) {
  ShowDialog({std::move(titleTag), std::move(titleParams), std::move(contentTag), std::move(contentParams),
              std::move(onFirstButton), std::move(firstButtonTag), std::move(onSecondButton),
              std::move(secondButtonTag), true});
}

void PageManager::ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag,
                             std::function<void()> onButton, bool keepOpen) {
  ShowDialog({std::move(titleTag), {}, std::move(contentTag), {}, {}, {}, std::move(onButton), std::move(buttonTag),
              !keepOpen});
}

void PageManager::ShowDialog(Dialog d) {
  auto tag = d.contentTag;
  pendingDialogs.push_back(std::move(d));
  ShowPendingDialog();
  // Held until the dialog that is up closes (or a confirmation page appears).
  if (!pendingDialogs.empty()) Log::Info(Logs::UI, "dialog {} waits for the confirmation page", tag);
}

bool PageManager::ShowPendingDialog() {
  if (pendingDialogs.empty()) return false;
  auto page = Find(PageIds::Popup::CONFIRMATION).As<ConfirmationPage>();
  if (!page || IsStacked(*page)) return false;
  // One that was up and went without an answer comes back before any that waited behind it.
  if (shownDialog) {
    pendingDialogs.push_front(std::move(*shownDialog));
    shownDialog.reset();
  }
  auto d = std::move(pendingDialogs.front());
  pendingDialogs.pop_front();
  page->SetNetworkDialog(true);
  if (!Push(PageIds::Popup::CONFIRMATION) || !page) {
    pendingDialogs.push_front(std::move(d));
    return false;
  }
  // Kept until a button answers it, so that a scene change before then hands it on.
  d.serial = nextSerial++;
  shownDialog = d;
  auto self = Ref<PageManager>(this);
  auto answer = [self, page, serial = d.serial, closes = d.closeOnClick](std::function<void()> action) {
    return [self, page, serial, closes, action = std::move(action)] {
      // A dialog that stays up on its button (a required update) is still unanswered.
      if (closes && self && self->shownDialog && self->shownDialog->serial == serial) {
        self->shownDialog.reset();
        if (page) self->ClosePage(*page);
      }
      if (action) action();
    };
  };
  // The answer closes the dialog itself, so that anything else that takes it off the stack (a stray
  // pop from a late callback, its page going) leaves it unanswered, and it is shown again: the request
  // queue waits for its answer.
  page->Initialize(d.titleTag, d.titleParams, d.contentTag, d.contentParams, answer(std::move(d.onFirst)), d.firstTag,
                   answer(std::move(d.onSecond)), d.secondTag, false, {});
  page->SetCloseAction([self, serial = d.serial] {
    if (!self || !self->shownDialog || self->shownDialog->serial != serial) return;
    Log::Info(Logs::UI, "dialog {} closed without an answer; it is shown again", self->shownDialog->contentTag);
    self->pendingDialogs.push_front(std::move(*self->shownDialog));
    self->shownDialog.reset();
  });
  return true;
}

}  // namespace dravik
