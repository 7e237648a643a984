// The race HUD laid out at once, in portrait (phone and tablet) and in landscape, with everything
// showing that can show together: the split times of four racers, two star rows, the large message,
// the progress bar and the nitro meter. None covers another, and all stay on the screen. (The large message may lie
// over the star rows: it steps back, smaller, while they show.)
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect.h"
#include "race/hud/hud_fixture.h"
#include "race/hud/nitro_meter.h"
#include "race/hud/split_times_hud.h"
#include "race/hud/stats_hud.h"
#include "race/results/feedback_root.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

bool Overlap(const ui::Rectangle& a, const ui::Rectangle& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HudLayoutTest : public testing::HudTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  HudLayoutTest() {
    LocalizationHelper::LoadTable(Language::English,
                                  "INGAME_CHECKPOINT_FORMAT,Checkpoint {0}/{1}\nFORMAT_EMPTY,{0}\n"
                                  "FEEDBACK_DRIFT,Drift\nFEEDBACK_LANDING,Landing\n");
    LocalizationHelper::InstallTextResolver();
  }
  ~HudLayoutTest() override { LocalizationHelper::Clear(); }

  ui::Rectangle RectOf(const Object& o) const { return o.Get<ui::Rect>()->ScreenRect(); }
  ui::Rectangle RectOf(const std::string& path) const {
    auto o = root->Find(path);
    EXPECT_TRUE(o) << path;
    return o ? RectOf(*o) : ui::Rectangle{};
  }
};

TEST_P(HudLayoutTest, NothingCoversAnythingElse) {
  Vec2 screen = GetParam();
  bool landscape = screen.x > screen.y;
  input.SetScreenSize(glm::ivec2(screen));
  auto stats = StatsHUD::Create(ui::Node(root), landscape);
  auto nitro = NitroMeterSimple::Create(ui::Node(root), landscape);
  auto feedback = FeedbackRoot::Create(ui::Node(root), landscape);
  Step();

  auto split = stats->Owner().GetInChildren<SplitTimesHUD>();
  ASSERT_TRUE(split);
  split->Initialize(4, 2);
  std::vector<PlayerDetails> racers{testing::HudRacer("Teo Brandt", false, 1), testing::HudRacer("Juno Kask", false, 2),
                                    testing::HudRacer("Idris Okafor", false, 3), testing::HudRacer("Veteran", true, 0)};
  for (size_t i = 0; i < racers.size(); ++i) split->RecordTime(0, racers[i], 20.0f + static_cast<float>(i));
  ASSERT_TRUE(feedback->CreateStarMessage(1, "FEEDBACK_DRIFT"));
  ASSERT_TRUE(feedback->CreateStarMessage(2, "FEEDBACK_LANDING"));
  feedback->SetStarMessageStars(1, 3, false);
  feedback->SetStarMessageStars(2, 3, false);
  StepSeconds(2);
  ASSERT_EQ(feedback->ActiveRows(), 2);

  ui::Rectangle table = RectOf(*split->Owner().Find("Header"));
  for (auto& item : split->Items()) {
    ASSERT_TRUE(item->Owner().ActiveSelf());
    auto r = RectOf(item->Owner());
    table = {glm::min(table.min, r.min), glm::max(table.max, r.max)};
  }
  std::vector<std::pair<std::string, ui::Rectangle>> parts{
      {"split times", table},
      {"star row 0", RectOf("FeedbackRoot/StarMessages/Message0")},
      {"star row 1", RectOf("FeedbackRoot/StarMessages/Message1")},
      {"progress bar", RectOf(*stats->Owner().Find("Minimap"))},
      {"nitro bars", RectOf(*nitro->Owner().Find("ExtraBase"))},
      {"nitro limit", RectOf(*nitro->Owner().Find("LimitBase"))},
  };
  // The large message at full size, before any star row sent it back: it may not cover the rest either.
  auto large = feedback->Owner().Find("LargeMessage");
  ASSERT_TRUE(large);
  large->SetLocalScale(Vec3(1));
  ui::Rectangle message = RectOf(*large);
  for (auto& [name, rect] : parts) {
    EXPECT_TRUE(Overlap(rect, ui::Rectangle{{0, 0}, screen}) && rect.min.x >= 0 && rect.max.x <= screen.x &&
                rect.min.y >= 0 && rect.max.y <= screen.y)
        << name << " leaves the screen";
    if (name.starts_with("star")) continue;
    EXPECT_FALSE(Overlap(message, rect)) << "the large message covers the " << name;
  }
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(Overlap(parts[i].second, parts[j].second)) << parts[i].first << " covers " << parts[j].first;
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(Vec2(1080, 1920), Vec2(1920, 1080), Vec2(1440, 1920)),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace dravik
