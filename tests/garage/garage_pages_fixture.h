// The garage's pages on a page stack, logged in against the scripted server with the test fixture's
// static data and player.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/page_manager.h"
#include "online/online_fixture.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {

class GarageTabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> CurrentUIPage() const override { return {}; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override {}
};

// A page of no interest, to see that a closing garage page leaves the one above it alone.
class OtherPage : public Page {};

class GaragePageTest : public OnlineTest {
 protected:
  GaragePageTest() {
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<GarageTabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
    Page::Create<OtherPage>({.id = "OTHER", .type = PageType::Popup});
  }
  ~GaragePageTest() override {
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }
  // Replaces the first occurrence of a text in the static data the server hands out.
  void EditStaticData(const std::string& from, const std::string& to) {
    auto at = staticText.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    staticText.replace(at, from.size(), to);
  }
  static std::string Top() { return PageManager::TopmostPageId(); }

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<GarageTabs> tabs;
};

}  // namespace dravik::testing
