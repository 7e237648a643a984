// The garage's screens against the scripted server on the sample game's data: the canvas, the page
// stack with stand-ins for the tabs and analytics, and a player identity to fill cards from.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "online/online_fixture.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {

class StandInTabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> tab;
  Ref<Page> CurrentUIPage() const override { return tab; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override {}
};

class GarageTest : public OnlineTest {
 protected:
  GarageTest() {
    std::ifstream in(std::string(DRAVIK_SOURCE_DIR) + "/content/data/static_data.json");
    std::stringstream text;
    text << in.rdbuf();
    staticText = text.str();
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<StandInTabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
  }
  ~GarageTest() override {
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }

  // A veteran-like player: two starter cars owned at rank 1, the first selected, garage level 0.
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

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<StandInTabs> tabs;
};

}  // namespace dravik::testing
