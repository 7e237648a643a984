#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(TextLayout, LaysOutAWord) {
  TextStyle style;
  TextLayout layout = LayoutText("Hello", style, Vec2(0));
  EXPECT_EQ(layout.quads.size(), 5u);
  EXPECT_EQ(layout.lineCount, 1);
  EXPECT_GT(layout.size.x, 50);
}

}  // namespace
}  // namespace dravik
