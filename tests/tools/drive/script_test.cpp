// Reading play scripts: every command, comments, and mistakes named with their line.
#include <gtest/gtest.h>

#include "tools/drive/script.h"

namespace dravik::drive {
namespace {

TEST(DriveScript, ReadsEveryCommandAndSkipsComments) {
  std::string error;
  auto script = ParseScript(
      "# a whole-line comment\n"
      "wait scene EngineShowcase\n"
      "wait page Main   # trailing comment\n"
      "wait text Hello, Mika!\n"
      "wait 1.5\n"
      "\n"
      "tap Kick the ball\n"
      "down 0.5 0.25\r\n"
      "move 1 0\n"
      "up\n"
      "type # is typed, not a comment\n"
      "back\n"
      "drive\n"
      "monkey 30\n"
      "shot build/shots/a.png\n"
      "tree\n"
      "faults 20\n"
      "memory\n"
      "restart\n"
      "drive 2.5\n"
      "quality low\n"
      "quality high\n"
      "shot build/shots/b.png above 40\n",
      "t.drive", error);
  ASSERT_TRUE(script) << error;
  auto& c = script->commands;
  ASSERT_EQ(c.size(), 21u);
  EXPECT_EQ(c[0].verb, Verb::WaitScene);
  EXPECT_EQ(c[0].word, "EngineShowcase");
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].word, "Main");
  // The comma, space and exclamation mark stay, since the argument is the rest of the line and not
  // one word.
  EXPECT_EQ(c[2].word, "Hello, Mika!");
  EXPECT_EQ(c[3].verb, Verb::WaitSeconds);
  EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
  EXPECT_EQ(c[4].word, "Kick the ball");
  EXPECT_EQ(c[4].line, 7);
  EXPECT_EQ(c[5].verb, Verb::Down);
  // This line ends in a carriage return and a line feed, so the number must parse with the return
  // left out.
  EXPECT_FLOAT_EQ(c[5].y, 0.25f);
  // For 'type' the # belongs to the text, whereas after 'wait page Main' it starts a comment.
  EXPECT_EQ(c[8].word, "# is typed, not a comment");
  EXPECT_EQ(c[11].count, 30);
  EXPECT_EQ(c[12].word, "build/shots/a.png");
  EXPECT_EQ(c[13].verb, Verb::Tree);
  EXPECT_EQ(c[14].verb, Verb::Faults);
  EXPECT_EQ(c[14].count, 20);
  EXPECT_EQ(c[15].verb, Verb::Memory);
  EXPECT_EQ(c[16].verb, Verb::Restart);
  EXPECT_EQ(c[10].verb, Verb::Drive);
  EXPECT_DOUBLE_EQ(c[10].seconds, 0) << "a bare drive races to the finish";
  EXPECT_EQ(c[17].verb, Verb::Drive);
  EXPECT_DOUBLE_EQ(c[17].seconds, 2.5);
  EXPECT_EQ(c[18].verb, Verb::Quality);
  // The level is stored as a number in count: low is 0 and high is 2.
  EXPECT_EQ(c[18].count, 0);
  EXPECT_EQ(c[19].count, 2);
  // A shot uses the seconds field for its height, so 0 stands for no 'above' part and the last
  // shot holds 40.
  EXPECT_EQ(c[12].seconds, 0) << "the game's own view";
  EXPECT_EQ(c[20].word, "build/shots/b.png");
  EXPECT_DOUBLE_EQ(c[20].seconds, 40) << "metres above the car";
}

TEST(DriveScript, AnIfKnowsWhereItsEndIs) {
  std::string error;
  auto script = ParseScript(
      "wait page MAIN|NO_FUEL\n"
      "if page NO_FUEL\n"
      "  tap WatchAd\n"
      "  if text Reward earned\n"
      "    tap AdvertClose\n"
      "  end\n"
      "end\n"
      "tree\n",
      "t.drive", error);
  ASSERT_TRUE(script) << error;
  auto& c = script->commands;
  ASSERT_EQ(c.size(), 8u);
  // The alternatives stay joined in one word; the parser does not split them at the bar.
  EXPECT_EQ(c[0].word, "MAIN|NO_FUEL");
  EXPECT_EQ(c[1].verb, Verb::IfPage);
  // afterEnd is the index just past the matching 'end'. The commands run from 0 to 7 with the ends
  // at 5 and 6, so the outer 'if' gets 7 and the inner one 6. Pairing the outer 'if' with the
  // first 'end' would give 6 here.
  EXPECT_EQ(c[1].afterEnd, 7u) << "a false outer test goes on at 'tree'";
  EXPECT_EQ(c[3].verb, Verb::IfText);
  EXPECT_EQ(c[3].word, "Reward earned");
  EXPECT_EQ(c[3].afterEnd, 6u) << "a false inner test goes on at the outer 'end'";
  EXPECT_EQ(c[5].verb, Verb::End);
}

TEST(DriveScript, NamesTheLineOfAMistake) {
  // The full message is compared, so a change of wording in the parser has to be made here too.
  // Between them the cases cover missing, surplus, out-of-range and non-numeric arguments as well
  // as unbalanced blocks.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "t.drive:2: unknown command 'jump'"},
      {"wait", "t.drive:2: 'wait' takes 'scene NAME', 'page ID', 'text KEY' or a number of seconds"},
      {"wait scene", "t.drive:2: 'wait scene' needs a name"},
      {"wait -1", "t.drive:2: a wait can't be negative"},
      {"down 0.5", "t.drive:2: 'down' needs X and Y from 0 to 1"},
      {"move 0.5 1.2", "t.drive:2: 'move' needs X and Y from 0 to 1"},
      {"tap", "t.drive:2: 'tap' needs a control's name, button id or text key"},
      {"monkey 2.5", "t.drive:2: 'monkey' needs a whole number of actions"},
      {"up now", "t.drive:2: 'up' takes nothing after it"},
      {"faults -1", "t.drive:2: 'faults' needs a whole number (one server call in N meets a fault; 0 for none)"},
      {"memory now", "t.drive:2: 'memory' takes nothing after it"},
      {"restart now", "t.drive:2: 'restart' takes nothing after it"},
      {"drive 0", "t.drive:2: 'drive' takes nothing or a number of seconds above 0"},
      {"drive fast", "t.drive:2: 'drive' takes nothing or a number of seconds above 0"},
      {"quality ultra", "t.drive:2: 'quality' takes low, medium or high"},
      {"quality", "t.drive:2: 'quality' takes low, medium or high"},
      {"shot", "t.drive:2: 'shot' needs a PNG file to write"},
      {"shot a.png above", "t.drive:2: 'shot FILE' takes nothing more or 'above METRES' (over the race camera's car)"},
      {"shot a.png below 3", "t.drive:2: 'shot FILE' takes nothing more or 'above METRES' (over the race camera's car)"},
      {"if scene Race\nend", "t.drive:2: 'if' takes 'page ID' or 'text KEY'"},
      {"if page", "t.drive:2: 'if page' needs a name"},
      {"end", "t.drive:2: 'end' without an 'if'"},
      {"if page MAIN\nif text Go\nend", "t.drive:2: this 'if' has no 'end'"},
  };
  for (auto [line, message] : cases) {
    // A fresh string for each case keeps an earlier message from passing for this one.
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("tree\n") + line + "\n", "t.drive", error)) << line;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace dravik::drive
