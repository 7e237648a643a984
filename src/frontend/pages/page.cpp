#include "frontend/pages/page.h"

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
  if (setup.type == PageType::MainPage || !PageManager::HasInstance()) return;
  if (auto canvas = Canvas()) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = PageManager::Instance()->Depth() + SortBase();
  }
}

void Page::OnHide() {
  shown = false;
  SetContentActive(false);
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
  SetContentActive(false);
  if (PageManager::HasInstance()) PageManager::Instance()->RegisterPage(Ref<Page>(this));
}

void Page::OnDestroy() {
  if (listening) AndroidBackListener::RemoveListener(this);
  if (PageManager::HasInstance()) PageManager::Instance()->UnregisterPage(*this);
}

}  // namespace dravik
