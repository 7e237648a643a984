// Grading and awarding of the driving feedback, through a recording display and score.
#include <gtest/gtest.h>

#include "race/results/control_feedback_system.h"
#include "race/session/session_params.h"

namespace dravik::testing {
namespace {

using Feedback = ControlFeedbackSystem;
using Type = Feedback::FeedbackType;

// Feats are reported to the static ControlFeedbackSystem, which grades them into stars, shows them
// on a display and passes awards, sounds and mission counts to its hooks. Recorder stands in as
// that display, and the fixture's hooks write into plain members, so a test reports a feat and
// then reads what arrived. A drift runs over several steps, with a star message that is turned
// into a large message when it ends; the other feats are graded in one call. The fixture must
// detach both display and hooks when it goes.
struct Recorder final : FeedbackDisplay {
  struct Large {
    bool positive;
    std::optional<std::string> line1, line2;
    int32_t stars;
  };
  void ShowLargeMessage(bool positive, std::optional<std::string> l1, std::optional<std::string> l2,
                        int32_t n) override {
    large.push_back({positive, l1, l2, n});
  }
  bool HasStarMessage(int32_t id) const override { return starMessages.contains(id); }
  // The count is kept apart from the map, because hiding a message erases its entry; lastStars
  // also outlives the hiding.
  bool CreateStarMessage(int32_t id, const std::string& key) override {
    starMessages[id] = key;
    ++created;
    return true;
  }
  void SetStarMessageStars(int32_t id, int32_t full, bool partial) override { lastStars[id] = {full, partial}; }
  void HideStarMessage(int32_t id, float) override { starMessages.erase(id); }
  void ShowCarEffect(int32_t) override {}

  std::vector<Large> large;
  std::map<int32_t, std::string> starMessages;
  std::map<int32_t, std::pair<int32_t, bool>> lastStars;
  int created = 0;
};

class ControlFeedbackTest : public ::testing::Test {
 protected:
  // The hooks read the members when they are called, so a test can change the clock or a format
  // midway.
  ControlFeedbackTest() {
    Feedback::Hooks h;
    h.addStars = [this](int32_t n) { stars += n; };
    h.addCorner = [this](int32_t n) { corners.push_back(n); };
    h.recordMission = [this](MissionParameter p) { missions[p]++; };
    h.playSound = [this](AudioEnum s) { sounds.push_back(s); };
    h.showDurabilityEffect = [this](int32_t amount) { durability.push_back(amount); };
    // Fills {0}, {1} and so on, the first place of each; the 3 is the length of a placeholder with
    // one digit.
    h.format = [this](const std::string& key, const std::vector<std::string>& v) {
      auto it = formats.find(key);
      if (it == formats.end()) return "#" + key;  // the missing-key text
      std::string text = it->second;
      for (size_t i = 0; i < v.size(); ++i)
        if (auto at = text.find("{" + std::to_string(i) + "}"); at != std::string::npos) text.replace(at, 3, v[i]);
      return text;
    };
    // A clock set by hand, so that a cooldown can be tested without waiting.
    h.now = [this] { return now; };
    h.fixedDelta = [] { return 1.0f / 45.0f; };
    // Taking the lower bound makes every random choice the first one, which is why a crash below
    // plays Crashed1.
    h.random = [](int lo, int) { return lo; };
    h.feedbackDisabled = [] { return false; };
    Feedback::SetHooks(h);
    Feedback::SetDisplay(&display);
    Feedback::enabled = true;
    // No table of durability changes: the tests that want one initialize again.
    Feedback::Initialize(std::nullopt);
  }
  // The hooks hold this and the display is a member, while the system is static: left in place,
  // both would dangle after the test.
  ~ControlFeedbackTest() override {
    Feedback::SetDisplay(nullptr);
    Feedback::SetHooks(Feedback::DefaultHooks());
  }

  Recorder display;
  // A format yields the two lines, split at the comma. {0} is the grade and {1} the feat; the
  // launch format swaps them to stand for a language with the other order.
  std::map<std::string, std::string> formats{{"FEEDBACK_DRIFT_FORMAT", "{0},{1}"},
                                             {"FEEDBACK_LAUNCH_FORMAT", "{1},{0}"},
                                             {"FEEDBACK_LANDING_FORMAT", "{0},{1}"}};
  int32_t stars = 0;
  std::vector<int32_t> corners, durability;
  std::map<MissionParameter, int> missions;
  std::vector<AudioEnum> sounds;
  double now = 100;
};

TEST_F(ControlFeedbackTest, StarLimitsGradeFromTheTop) {
  struct Case {
    float value;
    int32_t landing, drift, launch;
  };
  // The cases sit on and around the limits. 0 earns a star for a landing or a launch but none for
  // a drift, 0.5 is already two stars for a launch only, and a launch needs 0.99 for the third
  // where 0.98 is enough for the others.
  for (auto c : {Case{-0.1f, 0, 0, 0}, Case{0, 1, 0, 1}, Case{0.3f, 1, 1, 1}, Case{0.5f, 1, 1, 2},
                 Case{0.6f, 2, 2, 2}, Case{0.98f, 3, 3, 2}, Case{0.99f, 3, 3, 3}}) {
    EXPECT_EQ(Feedback::GetStarsUsingLimits(c.value, Feedback::LANDING_STAR_LIMITS), c.landing) << c.value;
    EXPECT_EQ(Feedback::GetStarsUsingLimits(c.value, Feedback::DRIFT_STAR_LIMITS), c.drift) << c.value;
    EXPECT_EQ(Feedback::GetStarsUsingLimits(c.value, Feedback::LAUNCH_STAR_LIMITS), c.launch) << c.value;
  }
  EXPECT_EQ(Feedback::GetStarMessageTag(0, Type::Drift), "");
  EXPECT_EQ(Feedback::GetStarMessageTag(3, Type::Launch), "FEEDBACK_PERFECT_LAUNCH");
  EXPECT_EQ(Feedback::GetStarMessageTag(2, Type::Landing), "FEEDBACK_NICE");
}

TEST_F(ControlFeedbackTest, ADriftShowsItsStarsAndAwardsThemWhenTheCornerEnds) {
  Feedback::TickDrift(0.05f, true);
  EXPECT_EQ(display.created, 0);  // below the first limit: nothing shows
  // The best value so far decides the grade: 0.65 is two stars.
  for (float p : {0.2f, 0.4f, 0.65f}) Feedback::TickDrift(p, true);
  ASSERT_TRUE(display.HasStarMessage(1));
  EXPECT_EQ(display.lastStars[1], (std::pair<int32_t, bool>{1, true}));  // 2 stars: one full, one outline
  // A value of 0 ends the drift. With true as the second argument the award comes in the same
  // call, without a fade.
  Feedback::TickDrift(0.0f, true);
  EXPECT_FALSE(display.HasStarMessage(1));
  ASSERT_EQ(display.large.size(), 1u);
  EXPECT_EQ(display.large[0].line1, "FEEDBACK_NICE_DRIFT");
  EXPECT_EQ(display.large[0].line2, "FEEDBACK_DRIFT");
  EXPECT_EQ(display.large[0].stars, 2);
  EXPECT_EQ(stars, 2);
  // The corner is recorded with its star count, apart from the stars added to the score.
  EXPECT_EQ(corners, std::vector<int32_t>{2});
  EXPECT_EQ(sounds, std::vector<AudioEnum>{AudioEnum::Drift2Star});
  EXPECT_FALSE(Feedback::HasRunningEffect(Type::Drift));
}

TEST_F(ControlFeedbackTest, ASingleStepDriftAwardsNothing) {
  // 0.95 would be worth three stars, but a drift seen in one step only does not count, not even as
  // a corner.
  Feedback::TickDrift(0.95f, true);
  Feedback::TickDrift(0.0f, true);
  EXPECT_TRUE(display.large.empty());
  EXPECT_EQ(stars, 0);
  EXPECT_TRUE(corners.empty());
}

TEST_F(ControlFeedbackTest, ADriftFormatThatDoesNotSplitInTwoAwardsNoStarsButCountsTheCorner) {
  // One text splits into a single part and the other into three; anything but two parts drops the
  // message and its stars.
  for (std::string bad : {"{0} {1}", "{0},{1},x"}) {
    formats["FEEDBACK_DRIFT_FORMAT"] = bad;
    // The recorder keeps adding up, so each round starts from an empty list.
    corners.clear();
    Feedback::TickDrift(0.2f, true);
    Feedback::TickDrift(0.95f, true);
    Feedback::TickDrift(0.0f, true);
    EXPECT_TRUE(display.large.empty()) << bad;
    EXPECT_EQ(corners, std::vector<int32_t>{3}) << bad;
  }
  // The missing-key text has no comma, so it fails the split in the same way.
  formats.erase("FEEDBACK_DRIFT_FORMAT");  // a missing text
  Feedback::TickDrift(0.2f, true);
  Feedback::TickDrift(0.95f, true);
  Feedback::TickDrift(0.0f, true);
  EXPECT_TRUE(display.large.empty());
  EXPECT_EQ(stars, 0);
}

TEST_F(ControlFeedbackTest, ANonInstantFinishFadesOutOverItsDuration) {
  Feedback::TickDrift(0.2f, false);
  Feedback::TickDrift(0.3f, false);
  // 0.15 * 45 = 6.75, so the fade takes seven whole steps and the award comes on the eighth.
  for (int i = 0; i < 7; ++i) Feedback::TickDrift(0.0f, false);  // 0.15 s at 45 steps a second
  EXPECT_TRUE(display.large.empty());
  Feedback::TickDrift(0.0f, false);
  ASSERT_EQ(display.large.size(), 1u);
  // The best value was 0.3, which is one star.
  EXPECT_EQ(display.large[0].stars, 1);
}

TEST_F(ControlFeedbackTest, LaunchesFollowTheLanguagesLineOrder) {
  Feedback::OnLaunch(0.99f);
  Feedback::OnLaunch(0.98f);
  Feedback::OnLaunch(0.0f);
  ASSERT_EQ(display.large.size(), 3u);
  EXPECT_EQ(display.large[0].line1, "FEEDBACK_LAUNCH");
  EXPECT_EQ(display.large[0].line2, "FEEDBACK_PERFECT_LAUNCH");
  EXPECT_EQ(display.large[0].stars, 3);
  EXPECT_EQ(display.large[1].stars, 2);
  EXPECT_EQ(display.large[2].stars, 1);  // a launch of 0 still earns one star
  // 3 + 2 + 1.
  EXPECT_EQ(stars, 6);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ControlFeedbackTest, LandingsCountBoostGainsAndPerfectOnes) {
  Feedback::OnLandingBoost(0.95f);
  // A weak landing still counts as a boost gain, but only the three-star one counts as perfect.
  Feedback::OnLandingBoost(0.3f);
  EXPECT_EQ(missions[MissionParameter::PerfectLandings], 1);
  EXPECT_EQ(missions[MissionParameter::BoostGains], 2);
  EXPECT_EQ(sounds, (std::vector<AudioEnum>{AudioEnum::Landing3Star, AudioEnum::Landing1Star}));
  ASSERT_EQ(display.large.size(), 2u);
  EXPECT_EQ(display.large[1].line1, "FEEDBACK_OK");
  EXPECT_EQ(stars, 4);
  // Below 0 no limit is met: zero stars show no message.
  Feedback::OnLandingBoost(-1);
  EXPECT_EQ(display.large.size(), 2u);
}

TEST_F(ControlFeedbackTest, MistakesShowNegativeMessagesAndHitsHaveACooldown) {
  Feedback::OnDriftFailed(Feedback::CornerDirection::Right);
  Feedback::OnBoostFailed();
  EXPECT_FALSE(display.large[0].positive);
  EXPECT_EQ(display.large[0].line2, "FEEDBACK_WRONG_DRIFT_LINE_2_RIGHT");
  EXPECT_EQ(display.large[1].line2, "FEEDBACK_BOOST_MISSED");
  Feedback::OnObstacleHit();
  // 1.5 s after the first hit the second is ignored. The third comes 2.1 s after the first but
  // only 0.6 s after the ignored one, so an ignored hit must not start the cooldown again.
  now += 1.5;
  Feedback::OnObstacleHit();
  EXPECT_EQ(missions[MissionParameter::Impact], 1);
  now += 0.6;
  Feedback::OnObstacleHit();
  EXPECT_EQ(missions[MissionParameter::Impact], 2);
}

TEST_F(ControlFeedbackTest, ACrashCancelsTheRunningDriftWithoutStars) {
  Feedback::TickDrift(0.2f, true);
  // The drift has reached two stars and would pay out if it ended normally; the crash has to drop
  // it and its star message instead.
  Feedback::TickDrift(0.7f, true);
  Feedback::OnCrashed();
  EXPECT_FALSE(Feedback::HasRunningEffect(Type::Drift));
  EXPECT_FALSE(display.HasStarMessage(1));
  EXPECT_EQ(stars, 0);
  EXPECT_EQ(missions[MissionParameter::Crashes], 1);
  EXPECT_EQ(sounds, std::vector<AudioEnum>{AudioEnum::Crashed1});
  EXPECT_EQ(display.large.back().line2, "FEEDBACK_CRASHED");
}

TEST_F(ControlFeedbackTest, DurabilityEffectsOnlyInEventsThatNameThem) {
  // The fixture's initialization gave no table, so a crash here has no durability effect.
  Feedback::OnCrashed();
  EXPECT_TRUE(durability.empty());
  Feedback::Initialize(std::map<std::string, int32_t>{{"EVENT_DURABILITY_LOSS_CRASH", -5}});
  Feedback::OnCrashed();
  // A feat that the table does not name adds nothing, so the list keeps its one entry.
  Feedback::OnBoostFailed();  // not in the table
  EXPECT_EQ(durability, std::vector<int32_t>{-5});
}

// The race's table comes from its event's settings: a durability event names its feats' changes.
TEST(ControlFeedbackDurability, TheTableIsTheEventsDurabilityChangeSetting) {
  // Three cases in one argument: nothing means no event at all, a null value means an event
  // without the change setting, and anything else becomes that setting.
  auto params = [](std::optional<Json> setting) {
    std::optional<EventInfo> event;
    if (setting) {
      event.emplace();
      // Present in each event built here, so only the change setting can make the difference
      // between the results.
      event->eventData.parameters.customData["durability"] = *Json::Parse(R"({"maxValue": 5})");
      if (!setting->IsNull()) event->eventData.parameters.customData["durability_change"] = *setting;
    }
    return SessionParams(GameMode::Event, {1, 2}, 1, TrackInfo("track_Desert"), nullptr, {}, event, false);
  };
  auto table = Feedback::DurabilityAmountsOf(params(Json::Parse(R"({"values": {"EVENT_DURABILITY_LOSS_CRASH": -1}})")));
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, (std::map<std::string, int32_t>{{"EVENT_DURABILITY_LOSS_CRASH", -1}}));
  EXPECT_FALSE(Feedback::DurabilityAmountsOf(params(std::nullopt))) << "no event";
  EXPECT_FALSE(Feedback::DurabilityAmountsOf(params(Json()))) << "an event without the setting";
  // Valid JSON whose "values" is a string and not a map: it must give no table rather than an
  // error.
  auto otherShape = Json::Parse(R"({"values": "lots"})");
  ASSERT_TRUE(otherShape);
  EXPECT_FALSE(Feedback::DurabilityAmountsOf(params(otherShape))) << "a setting of another shape";
}

TEST_F(ControlFeedbackTest, SwitchedOffItIgnoresFeatsButFinishStillCancels) {
  // Started while the system is still on, so that there is a running drift for the finish to
  // cancel.
  Feedback::TickDrift(0.2f, true);
  Feedback::enabled = false;
  Feedback::OnLaunch(1);
  Feedback::OnBoostTriggered();
  EXPECT_TRUE(display.large.empty());
  Feedback::OnFinish();
  EXPECT_FALSE(Feedback::HasRunningEffect(Type::Drift));
  // The switch is static and outlives the test.
  Feedback::enabled = true;
}

}  // namespace
}  // namespace dravik::testing
