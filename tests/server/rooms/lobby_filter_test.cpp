/*
 * Parses lobby filter texts and evaluates them against a room's properties. One test checks which
 * filters the room passes; the other checks that malformed or oversized texts yield no filter and
 * an error message.
 */
#include "server/rooms/lobby_filter.h"

#include <gtest/gtest.h>

namespace dravik::server::rooms {
namespace {

using dravik::rooms::RoomProperties;

TEST(LobbyFilterTest, TestsARoomsLobbyProperties) {
  // One number and two texts, so comparisons across types can be tried. C2 holds a quote, which a
  // filter has to write doubled.
  RoomProperties room{{"C0", 500}, {"C1", std::string("GENERATED")}, {"C2", std::string("it's")}};
  struct Case {
    const char* filter;
    bool passes;
  } cases[] = {
      {"", true},
      {"   ", true},
      {"C0 >= 0 AND C0 <= 10000 AND C1 = 'GENERATED'", true},
      {"C0 >= 0 AND C0 <= 100 AND C1 = 'GENERATED'", false},
      {"C0 < 100 OR C1 = 'GENERATED'", true},
      {"c0 > 100 and C1 != 'X'", false},  // keys keep their case; words do not
      {"C0 > 100 and C1 <> 'X'", true},
      {"(C0 < 100 OR C0 > 400) AND (C1 = 'GENERATED')", true},
      {"C0 < 100 OR C0 > 400 AND C1 = 'NONE'", false},  // AND binds closer
      {"C0 = -500 OR 500 = C0", true},
      {"C1 > 'A' AND C1 < 'H'", true},
      {"C2 = 'it''s'", true},
      {"C3 = 1 OR C3 != 1", false},  // an absent key compares false either way
      {"C1 = 500", false},           // a text is no number
      {"C0 = '500'", false},
  };
  for (auto& c : cases) {
    std::string error;
    auto filter = LobbyFilter::Parse(c.filter, &error);
    // Rows expected to be false must still parse: not matching is a result, not an error.
    ASSERT_TRUE(filter) << c.filter << ": " << error;
    EXPECT_EQ(filter->Matches(room), c.passes) << c.filter;
  }
}

TEST(LobbyFilterTest, RefusesWhatIsNotAFilter) {
  // Well formed but nested 40 deep, so it is refused for its depth.
  std::string deep(40, '(');
  deep += "C0 = 1" + std::string(40, ')');
  std::string wide = "C0 = 1";
  // Seventy more comparisons make 71 in all, refused for their number although each is valid.
  for (int i = 0; i < 70; ++i) wide += " OR C0 = 1";
  for (const std::string& bad : std::vector<std::string>{"C0", "C0 =", "C0 = 1 AND", "(C0 = 1", "C0 = 1)", "C0 = 'open", "C0 == 1", "C0 = 1; DROP TABLE rooms",
                          "C0 = 99999999999999999999", "C0 = 1 C1 = 2", "NOT C0 = 1", "C0 = 1 -- comment", deep, wide}) {
    std::string error;
    EXPECT_FALSE(LobbyFilter::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace dravik::server::rooms
