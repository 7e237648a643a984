// The gear tab in the running game, as the profile page will host it: a test-only page holds the tab's
// body under the header and tells it when it opens and closes. The veteran dresses the driver by
// touch, changes gender, and the closing tab sends the change, which the server keeps; pictures of the
// tab in portrait and landscape go to build/shots/gear/.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_fixture.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/page_manager.h"
#include "online/connection_manager.h"
#include "garage/gear/gear_tab_view.h"

namespace dravik::testing {
namespace {

// Stands in for the profile page: the tab's body below the header and a strip for the page's tabs.
class GearHarnessPage : public Page {
 public:
  static constexpr const char* ID = "GEAR_TAB_HARNESS";
  Ref<GearTabView> gear;

  void OnShow(const std::string& extraParam) override {
    Page::OnShow(extraParam);
    for (auto& object : gear->previewObjects) object->SetActive(true);
    gear->OnShow();
  }
  void OnHide() override {
    gear->OnClose();
    Page::OnHide();
  }

 protected:
  void Build(ui::Node content) override {
    content.Panel("Background", theme::palette::BACKGROUND).Fill();
    auto body = content.Child("Body");
    body.Fill();
    body.GetRect()->SetOffsets({0, 0}, {0, -(theme::HEADER_HEIGHT + 150)});
    gear = GearTabView::Create(body);
  }
};

class GearTabHarness : public GameTest {
 protected:
  Ref<GearHarnessPage> Open(Vec2i size) {
    Start(AccountKind::Veteran, {}, size);
    EXPECT_TRUE(RunUntil([&] { return MenuUsable(); }));
    CloseEventPromo();
    if (!harness)
      harness = Page::Create<GearHarnessPage>({.id = GearHarnessPage::ID, .type = PageType::Fullscreen});
    EXPECT_TRUE(PageManager::Require().Push(GearHarnessPage::ID));
    auto& gear = *harness->gear;
    EXPECT_TRUE(RunUntil([&] {
      auto male = gear.Driver(Gender::Male), female = gear.Driver(Gender::Female);
      return male && female && male->Initialized() && female->Initialized() && !male->IsStreaming() &&
             !female->IsStreaming() && !gear.tabs->itemsView->Populating();
    }));
    RunUntil([] { return false; }, 0.5f);
    return harness;
  }
  void Shot(const std::string& name) {
    game->App().RenderFrame();
    auto picture = game->App().GetRenderer().Capture();
    ASSERT_FALSE(picture.Empty());
    auto folder = std::filesystem::path(DRAVIK_TESTS_DIR).parent_path() / "build" / "shots" / "gear";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(WritePng(folder / (name + ".png"), picture));
  }
  // A finger on the middle of the object's drawn picture.
  void Tap(const Ref<Object>& object) {
    ASSERT_TRUE(object);
    for (auto& shown : game->Ui().ShownGraphics()) {
      if (shown.graphic->OwnerRef() != object || !shown.hittable) continue;
      auto& input = Input::Get();
      Vec2 at = (shown.screen.min + shown.screen.max) * 0.5f;
      input.Feed({.kind = InputEventKind::FingerDown, .position = at, .time = game->GetWorld().Clock().Now()});
      Frame();
      input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = game->GetWorld().Clock().Now()});
      RunUntil([] { return false; }, 0.3f);
      return;
    }
    FAIL() << object->Name() << " is not on screen";
  }
  Ref<Object> Item(const std::string& id) {
    for (auto& item : harness->gear->tabs->itemsView->Items())
      if (item->Id() == id) return item->OwnerRef();
    return {};
  }
  // Every control a finger could reach lies wholly in the window.
  void ControlsInside(Vec2i size) {
    for (auto& shown : game->Ui().ShownGraphics()) {
      if (!shown.hittable || !shown.graphic->Owner().Get<ui::Selectable>()) continue;
      auto r = shown.screen;
      EXPECT_TRUE(r.min.x >= -1 && r.min.y >= -1 && r.max.x <= size.x + 1 && r.max.y <= size.y + 1)
          << shown.graphic->Owner().Name() << " reaches out of the window";
    }
  }

  Ref<GearHarnessPage> harness;
};

TEST_F(GearTabHarness, TheVeteranDressesTheDriverByTouchAndTheClosingTabSendsIt) {
  Open({540, 960});
  auto& gear = *harness->gear;
  Shot("portrait");
  ControlsInside({540, 960});
  EXPECT_EQ(gear.tabs->ActiveTab(), TargetType::Jacket);
  Tap(Item("JACKET_RACING"));
  EXPECT_EQ(gear.NewClothing().at(TargetType::Jacket), "JACKET_RACING");
  Tap(gear.genderWidget->femaleButton->OwnerRef());
  EXPECT_EQ(gear.ActiveGender(), Gender::Female);
  RunUntil([&] { return !gear.Driver(Gender::Female)->IsStreaming(); }, 5);
  RunUntil([] { return false; }, 0.5f);
  EXPECT_TRUE(gear.Driver(Gender::Female)->Owner().ActiveSelf());
  EXPECT_FALSE(gear.Driver(Gender::Male)->Owner().ActiveSelf());
  Shot("portrait_female_racing");
  // The drawer pulled up: the slot's items in a grid.
  gear.swipeDrawer->SetUpPosition();
  RunUntil([] { return false; }, 0.5f);
  Shot("portrait_drawer_up");
  ControlsInside({540, 960});

  int before = Calls("v1/api/player/update");
  PageManager::Require().Pop(GearHarnessPage::ID);
  ASSERT_TRUE(RunUntil([&] { return Calls("v1/api/player/update") == before + 1; }, 5));
  RunUntil([] { return false; }, 0.5f);
  auto* identity = ConnectionManager::Instance()->TryGetCache<PlayerIdentity>();
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->avatarState.gender, "FEMALE");
  EXPECT_EQ(identity->avatarState.Clothing().at(TargetType::Jacket), "JACKET_RACING");
}

TEST_F(GearTabHarness, TheTabFitsALandscapeScreen) {
  Open({960, 540});
  Shot("landscape");
  ControlsInside({960, 540});
  harness->gear->tabs->ActivateTab(TargetType::Helmet);
  RunUntil([] { return false; }, 0.5f);
  Shot("landscape_helmets");
}

}  // namespace
}  // namespace dravik::testing
