/*
 * Maps the quality setting to a detail level and checks who is told about it. Each SetQuality
 * reaches both the plugged renderer and the registered listeners, while switching close-up shadows
 * reaches only the renderer. The test is one long sequence, and the counts in rendered and
 * listener.heard build up, so a step added in the middle shifts the numbers expected later.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"
#include "toolbox/graphics/graphics_detail_manager.h"

namespace dravik {
namespace {

struct Listener : IDetailChangeListener {
  std::vector<DetailLevel> heard;
  void OnGraphicsDetailChanged(DetailLevel level) override { heard.push_back(level); }
};

class GraphicsDetailTest : public testing::WorldTest {};

TEST_F(GraphicsDetailTest, QualityMapsToDetailAndCloseupShadowsStayQuiet) {
  using Q = Settings::Quality;
  EXPECT_EQ(GraphicsDetailManager::CurrentDetailLevel(), DetailLevel::Undefined);
  auto holder = Object::Create("Graphics");
  // The manager has to outlive the LoadNow further down, since it must report again after it.
  world.Scenes().KeepAcrossLoads(holder);
  auto manager = holder->Add<GraphicsDetailManager>();
  std::vector<RenderDetail> rendered;
  GraphicsDetailManager::PlugRenderer([&](const RenderDetail& d) { rendered.push_back(d); });
  Listener listener;
  GraphicsDetailManager::AddChangeListener(&listener);
  GraphicsDetailManager::AddChangeListener(&listener);  // once only

  struct Case {
    Q quality;
    DetailLevel level;
    bool shadows;
    float lodBias;
  };
  // Only Low halves the LOD bias and drops shadows; whatever is neither Low nor Medium, NotSet
  // included, counts as High.
  for (auto c : {Case{Q::Low, DetailLevel::Low, false, 0.5f}, Case{Q::Medium, DetailLevel::Medium, true, 1},
                 Case{Q::High, DetailLevel::High, true, 1}, Case{Q::PcUltra, DetailLevel::High, true, 1},
                 Case{Q::MenuLow, DetailLevel::High, true, 1}, Case{Q::NotSet, DetailLevel::High, true, 1}}) {
    manager->SetQuality(c.quality);
    EXPECT_EQ(GraphicsDetailManager::CurrentDetailLevel(), c.level);
    EXPECT_EQ(rendered.back().shadows, c.shadows);
    EXPECT_EQ(rendered.back().lodBias, c.lodBias);
  }
  // Six calls, six reports: the second registration added none, and going from one High setting to
  // another still reports.
  EXPECT_EQ(listener.heard.size(), 6u);

  manager->SetCloseupShadows(true);
  EXPECT_TRUE(rendered.back().closeupShadows);
  EXPECT_EQ(listener.heard.size(), 6u);  // the renderer switched, no listener was told
  size_t switched = rendered.size();
  manager->SetCloseupShadows(true);  // again: the renderer re-applies the set for lights lit since
  EXPECT_EQ(rendered.size(), switched + 1);
  manager->SetQuality(Q::Medium);
  size_t before = rendered.size();
  manager->SetCloseupShadows(true);  // not at High: nothing
  EXPECT_EQ(rendered.size(), before);

  world.Scenes().Register("Next", [](Scene&) {});
  world.Scenes().LoadNow("Next");
  EXPECT_EQ(listener.heard.back(), DetailLevel::Medium);  // told again after a scene load
  // The six from the loop, one for the change to Medium and one for the scene load.
  EXPECT_EQ(listener.heard.size(), 8u);

  // The close view's wish outlasts Medium: choosing High in it brings the close-up set.
  manager->SetQuality(Q::High);
  EXPECT_TRUE(rendered.back().closeupShadows);
  manager->SetCloseupShadows(false);
  manager->SetQuality(Q::Medium);
  manager->SetQuality(Q::High);
  EXPECT_FALSE(rendered.back().closeupShadows);
  // The listener and the rendered vector are locals that the static side still refers to, so both
  // are detached before the test ends.
  GraphicsDetailManager::RemoveChangeListener(&listener);
  GraphicsDetailManager::PlugRenderer({});
}

}  // namespace
}  // namespace dravik
