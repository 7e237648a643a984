// A menu scene on the canvas test world: the back-key stack, the page manager with stand-ins for the
// main tabs and analytics, and helpers to make pages and touch their controls.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/theme.h"
#include "frontend/pages/page_manager.h"
#include "support/ui_fixture.h"

namespace dravik::testing {

class RecordingTabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> tab;
  bool visible = true;
  std::vector<std::string> entered;

  Ref<Page> CurrentUIPage() const override { return tab; }
  void SetVisible(bool value) override { visible = value; }
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view pageId) override { entered.emplace_back(pageId); }
};

class FrontendTest : public UiTest {
 protected:
  FrontendTest() {
    Object::Create("Back")->Add<AndroidBackListener>();
    manager = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<RecordingTabs>();
    manager->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    manager->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
  }

  // A page whose content is one full-screen touch area.
  template <class T = Page>
  Ref<T> MakePage(const std::string& id, PageType type) {
    auto page = Page::Create<T>({.id = id, .type = type, .backButtonEnabled = type != PageType::MainPage});
    auto area = ui::Node(page->FirstContentPage()).Panel("Area", Color::Rgb(0x222222));
    area.Fill();
    return page;
  }

  // What a touch at the point would reach.
  Ref<Object> HitAt(Vec2 at) {
    ui::EnsureLayout();
    auto hit = ui.Raycast(at);
    return hit ? hit->graphic->OwnerRef() : Ref<Object>();
  }
  Vec2 CentreOf(Ref<Object> o) {
    Step();
    ui::EnsureLayout();
    return o->Get<ui::Rect>()->ScreenRect().Center();
  }
  void Back() {
    Key(dravik::Key::Back);
    Step();
  }

  Ref<PageManager> manager;
  Ref<RecordingTabs> tabs;
};

}  // namespace dravik::testing
