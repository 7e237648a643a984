// The garage's screens on a page stack: the canvas on a 1080 x 1920 screen with input, the back key,
// the page manager with a stand-in for the main tabs and the menu analytics, and taps where a finger
// would touch a control. PageStackTest puts it over any world fixture; GarageTest logs in against the
// scripted server on the sample game's data, GaragePageTest on the test data with the sample texts.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "online/online_fixture.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {

class GarageTabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> tab;
  Ref<Page> CurrentUIPage() const override { return tab; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override {}
};

// A page of no interest, to see that a closing garage page leaves the one above it alone.
class OtherPage : public Page {};

template <class Base>
class PageStackTest : public Base {
 protected:
  PageStackTest() {
    this->world.AddSystem(&input);
    this->world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<GarageTabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
  }
  ~PageStackTest() override {
    this->world.RemoveSystem(&ui);
    this->world.RemoveSystem(&input);
  }

  static std::string Top() { return PageManager::TopmostPageId(); }
  // A finger down and up on the middle of a control, a frame each.
  void Tap(const Ref<Object>& control) {
    this->Step();
    ui::EnsureLayout();
    Vec2 at = control->Get<ui::Rect>()->ScreenRect().Center();
    for (auto kind : {InputEventKind::FingerDown, InputEventKind::FingerUp}) {
      touchTime += 0.05;
      input.Feed({.kind = kind, .finger = 0, .position = at, .time = touchTime});
      this->Step();
    }
  }

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<GarageTabs> tabs;
  double touchTime = 0;
};

// The sample game's data, and a veteran-like player to fill cards from.
class GarageTest : public PageStackTest<OnlineTest> {
 protected:
  GarageTest() {
    std::ifstream in(std::string(DRAVIK_SOURCE_DIR) + "/content/data/static_data.json");
    std::stringstream text;
    text << in.rdbuf();
    staticText = text.str();
  }

  // Two starter cars owned at rank 1, the first selected, garage level 0.
  static PlayerIdentity Player() {
    PlayerIdentity p;
    p.playerId = "P1";
    p.selectedCarID = "DRAVIK_BASIC";
    for (auto* blob = garage::StaticBlob(); blob;) {
      for (const char* id : {"DRAVIK_BASIC", "KESTREL_DUNE"}) {
        auto* config = blob->GetDataWithID<DataCarConfig>(id);
        DataCarState car = DataCarState::Create_DummyMinState(*config);
        car.rank = 1;
        car.fuel.value = 5;
        car.fuel.generatedMax = 5;
        p.unlockedCars.push_back(car);
      }
      break;
    }
    return p;
  }
  static const DataCarConfig& Config(const std::string& id) {
    return *garage::StaticBlob()->GetDataWithID<DataCarConfig>(id);
  }
};

// The test data, with the sample texts.
class GaragePageTest : public PageStackTest<OnlineTest> {
 protected:
  GaragePageTest() {
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    Page::Create<OtherPage>({.id = "OTHER", .type = PageType::Popup});
  }
  // Replaces the first occurrence of a text in the static data the server hands out.
  void EditStaticData(const std::string& from, const std::string& to) {
    auto at = staticText.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    staticText.replace(at, from.size(), to);
  }
};

}  // namespace dravik::testing
