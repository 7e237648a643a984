#include "engine/text/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dravik::text {
namespace {

TEST(Collation, LettersFirstThenAccentsAndCaseUnlikeByteOrder) {
  std::vector<std::string> names{"zoe", "Émile", "Zed", "anna", "émile", "Bob", "10 Racers", "2 Fast", "Anna", "ä"};
  std::sort(names.begin(), names.end(), CollateLess{});
  // Numbers before letters; a name keeps its place whatever its case or accents.
  EXPECT_EQ(names, (std::vector<std::string>{"10 Racers", "2 Fast", "ä", "anna", "Anna", "Bob", "émile", "Émile", "Zed",
                                             "zoe"}));
  EXPECT_EQ(Collate("same", "same"), 0);
  EXPECT_LT(Collate("", "a"), 0);
  EXPECT_GT(Collate("b", "A"), 0);  // byte order says otherwise
  // Broken bytes still give a stable answer.
  EXPECT_EQ(Collate("a\xff", "a\xff"), 0);
  EXPECT_NE(Collate("a\xff", "a"), 0);
}

}  // namespace
}  // namespace dravik::text
