// The first-time flow's step machine: steps in arrival order, a head step's chain, removal by identity
// when a callback puts steps in front, one-offs, the state changes that add steps, and Clear.
#include <gtest/gtest.h>

#include "data/enums/enum_text.h"
#include "race/ftue/ftue_manager.h"
#include "race/session/game_session.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

// Notes each state it is asked for and adds one step with no condition and no action, so the
// number of pending steps tells how often it was called.
class RecordingScript : public IFtueScript {
 public:
  std::vector<FtueState> appended;
  void AppendSteps(FtueManager& manager, FtueState state) override {
    appended.push_back(state);
    manager.AddStep({}, {});
  }
};

class FtueManagerTest : public WorldTest {
 protected:
  FtueManagerTest() {
    FtueManager::PlugScript(&script);
    manager = Object::Create("Ftue")->Add<FtueManager>();
  }
  // The manager class holds a plain pointer to a member of this fixture, so it is unplugged before
  // the member dies.
  ~FtueManagerTest() override { FtueManager::PlugScript(nullptr); }
  // Feeds the state in as its text form, the way an identity carries it; the identity itself lives
  // only for this call.
  void Identity(FtueState state) {
    PlayerIdentity identity;
    identity.ftueState = EnumText(state);
    manager->OnIdentityChanged(&identity);
  }
  RecordingScript script;
  Ref<FtueManager> manager;
};

TEST_F(FtueManagerTest, StepsRunInOrderAChainGoesOnAndStepsPutInFrontRunFirst) {
  std::vector<std::string> ran;
  bool open = false;
  // The third argument chains: once this step has run, the next one is tried in the same RunSteps
  // call. The fourth, used below, puts a step at the front of the queue.
  manager->AddStep([&] { return open; }, [&] { ran.push_back("gate"); }, true);
  manager->AddStep({}, [&] {
    ran.push_back("second");
    // Added while "second" is still running, so the head of the queue is no longer the step that
    // has to be removed afterwards. Removing the head blindly would lose "inserted" and run
    // "second" again.
    manager->AddStep({}, [&] { ran.push_back("inserted"); }, false, true);
  });
  manager->AddStep({}, [&] { ran.push_back("third"); }, true);
  manager->RunSteps();
  EXPECT_TRUE(ran.empty());  // the head waits; nothing behind it runs
  open = true;
  manager->RunSteps();
  // One call ran two steps because "gate" chains; "second" does not, so the call ended there with
  // "inserted" and "third" waiting.
  EXPECT_EQ(ran, (std::vector<std::string>{"gate", "second"}));
  manager->RunSteps();  // the step put in front of "third" runs first
  manager->RunSteps();
  manager->RunSteps();  // a last step that chains leaves the machine idle
  EXPECT_EQ(ran, (std::vector<std::string>{"gate", "second", "inserted", "third"}));
  EXPECT_EQ(manager->PendingSteps(), 0u);
}

TEST_F(FtueManagerTest, OneOneOffFiresAFrameAndTheLatestWaitingWins) {
  std::vector<int> fired;
  manager->AddOneOff({}, [&] { fired.push_back(1); });
  manager->AddOneOff({}, [&] { fired.push_back(2); });
  manager->AddOneOff([] { return false; }, [&] { fired.push_back(3); });
  manager->RunSteps();
  // The newest one-off, 3, is passed over because its condition is false, so 2 fires and 1 has to
  // wait for the next call.
  EXPECT_EQ(fired, (std::vector<int>{2}));
  manager->RunSteps();
  EXPECT_EQ(fired, (std::vector<int>{2, 1}));
  EXPECT_EQ(manager->PendingOneOffs(), 1u);
}

TEST_F(FtueManagerTest, NewStatesAddTheirStepsCompleteEmptiesTheQueueAndClearReplays) {
  // Three calls lead to two script calls, since the repeated state is ignored. Each script call
  // adds one step, hence the two pending steps below.
  Identity(FtueState::B_CharacterSelect);
  Identity(FtueState::B_CharacterSelect);  // unchanged: no steps
  Identity(FtueState::C_1_SelectCar);
  EXPECT_EQ(script.appended, (std::vector<FtueState>{FtueState::B_CharacterSelect, FtueState::C_1_SelectCar}));
  EXPECT_EQ(manager->PendingSteps(), 2u);
  Identity(FtueState::X_Complete);
  EXPECT_EQ(manager->PendingSteps(), 0u);
  manager->Clear();
  EXPECT_EQ(manager->CurrentState(), FtueState::Undefined);
  // Clear put the state back to Undefined, so the same X_Complete counts as a change again.
  Identity(FtueState::X_Complete);  // replayed from the server's state
  Identity(FtueState::A_TutorialTrack_2);
  EXPECT_EQ(script.appended.size(), 2u);  // neither adds steps of its own
}

TEST_F(FtueManagerTest, WithoutAScriptTheTutorialWaitsForItsResultAndTheMenuForTheStarterCar) {
  FtueManager::PlugScript(nullptr);
  Identity(FtueState::B_CharacterSelect);
  ASSERT_EQ(manager->PendingSteps(), 1u) << "the starter car, taken for the player in the menu";
  manager->RunSteps();
  EXPECT_EQ(manager->PendingSteps(), 1u) << "not in the main menu yet";
  manager->Clear();
  Identity(FtueState::A_TutorialTrack_1);
  ASSERT_EQ(manager->PendingSteps(), 1u);
  manager->RunSteps();
  EXPECT_EQ(manager->PendingSteps(), 1u) << "no race yet";
  // The session is moved through its states by hand, with no race behind it: RaceFinished leaves
  // the step waiting, and ResultScreen lets it go.
  auto session = Object::CreateInactive("Session")->Add<GameSession>();
  session->SetSessionState(GameSession::State::RaceFinished);
  manager->RunSteps();
  EXPECT_EQ(manager->PendingSteps(), 1u) << "over the line, the result not yet answered";
  session->SetSessionState(GameSession::State::ResultScreen);
  manager->RunSteps();
  EXPECT_EQ(manager->PendingSteps(), 0u);
}

TEST_F(FtueManagerTest, QualifierProgressCountsTheQualifiersReached) {
  struct Case {
    FtueState state;
    int current;
  } cases[] = {{FtueState::Undefined, -1}, {FtueState::C_2_UnlockCar, -1}, {FtueState::D_PvPFirst, 1},
               {FtueState::F_License, 1}, {FtueState::X_Complete, 1}};
  for (auto& c : cases) {
    // Each case starts again from Undefined, so the order of the table does not matter.
    manager->Clear();
    Identity(c.state);
    // Neither output is expected to be 0, so a call that left them untouched would fail.
    int current = 0, last = 0;
    manager->GetQualifierProgress(current, last);
    EXPECT_EQ(current, c.current) << EnumText(c.state);
    EXPECT_EQ(last, 1);
  }
}

}  // namespace
}  // namespace dravik::testing
