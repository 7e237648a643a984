/*
 * Checks that texts in one group are drawn at the size of the one that fits worst. Two texts in
 * equal boxes are first fitted alone, then grouped, then changed, with a frame stepped after each
 * change before sizes are read.
 */
#include <gtest/gtest.h>

#include "support/ui_fixture.h"
#include "toolbox/ui/text_autosize_group.h"

namespace dravik {
namespace {

class TextAutosizeGroupTest : public testing::UiTest {};

TEST_F(TextAutosizeGroupTest, TargetsShareTheSmallestFittedSize) {
  auto make = [&](const char* name, float x, std::string text) {
    auto t = Box(name, root, {x, 960}, {300, 80})->Add<ui::Text>(std::move(text));
    // Each text may fit itself anywhere from 8 to 60.
    t->SetAutoSize(true, 8, 60);
    return t;
  };
  auto shortText = make("Short", 300, "Go");
  auto longText = make("Long", 700, "Collect everything now");
  Step();
  float alone = longText->Layout().usedSize;
  // Without this gap in size, sharing the smaller one would prove nothing.
  ASSERT_LT(alone, shortText->Layout().usedSize);

  auto group = Object::Create("Group", root)->Add<TextAutosizeGroup>();
  group->AddTarget(shortText);
  group->AddTarget(longText);
  Step();
  EXPECT_NEAR(group->CommonSize(), alone, 0.01);
  EXPECT_NEAR(shortText->Layout().usedSize, alone, 0.01);
  EXPECT_NEAR(longText->Layout().usedSize, alone, 0.01);

  // A shorter text lets both grow again; a cleared group leaves the texts alone.
  longText->SetText("Go on");
  Step();
  EXPECT_GT(group->CommonSize(), alone);
  EXPECT_NEAR(shortText->Layout().usedSize, group->CommonSize(), 0.01);
  group->ClearTargets();
  longText->SetText("Collect everything now and more");
  Step();
  // An empty group reports 0, even though the long text has just changed.
  EXPECT_EQ(group->CommonSize(), 0);
}

}  // namespace
}  // namespace dravik
