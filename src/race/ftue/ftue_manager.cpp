/*
 * Turns changes of the player's identity into steps polled every frame, and sends the requests
 * that move the flow on. Once connection and static data are ready, task_Start registers
 * OnIdentityChanged; a new state goes on to OnFtueStateChanged, which fills the sequence from the
 * plugged script or from a built-in step. Update then tries the one-offs and the head of the
 * sequence. Sending a request does not change currentState: that waits until the identity reports
 * the new state.
 */
#include "race/ftue/ftue_manager.h"

#include "engine/core/world.h"
#include "frontend/pages/menu_redirect.h"
#include "frontend/startup/session_helpers.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "race/session/game_session.h"
#include "race/session/session_manager.h"
#include "toolbox/core/global_data.h"

namespace dravik {
namespace {
// Both pointers are borrowed and may be null, so each use checks them. They belong to the file and
// not to a manager, so they stay plugged when a new manager is made.
IFtueScript* script = nullptr;
IFtueButtons* buttons = nullptr;
}  // namespace

// Keep these in ascending order: GetQualifierProgress stops at the first state beyond the current
// one.
const std::vector<FtueState>& FtueManager::QualifierStates() {
  static const std::vector<FtueState> states{FtueState::D_PvPFirst};
  return states;
}

Ref<FtueManager> FtueManager::Create() {
  auto keep = GlobalData::CreatePersistentObject("FtueManager");
  return keep->Add<FtueManager>();
}

void FtueManager::PlugScript(IFtueScript* value) { script = value; }
void FtueManager::PlugButtons(IFtueButtons* value) { buttons = value; }

void FtueManager::Awake() {
  StartUpSeams::PlugFirstTimeFlow(Ref<IFirstTimeFlow>(Ref<FtueManager>(this)));
  // A pending redirect (the end of a race, say) applies once the main menu is in.
  if (World::Exists())
    World::Get().Scenes().onSceneLoaded.Add(Bind([](const std::string& scene, LoadMode) {
      if (scene == SessionHelpers::MAIN_MENU_SCENE) MenuRedirect::CheckRedirect();
    }));
  StartTask(task_Start());
}

void FtueManager::OnDestroy() {
  // Unplugs only itself, since another manager may have taken the place by now.
  if (StartUpSeams::FirstTimeFlow() == this) StartUpSeams::PlugFirstTimeFlow({});
  Singleton::OnDestroy();
}

Task FtueManager::task_Start() {
  // Each HasInstance test comes before its Instance call, because this is polled while the
  // managers may not exist yet.
  co_await Until{[] {
    return ConnectionManager::HasInstance() && ConnectionManager::Instance()->IsModeSelected() &&
           LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized();
  }};
  RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* identity) {
                                           OnIdentityChanged(identity);
                                         }),
                                         {}, Priority::Critical);
  // Sent after the handler is registered, so an identity change that follows from it is not
  // missed.
  ServerAPI::API_ValidateFtue({});
}

void FtueManager::OnIdentityChanged(const PlayerIdentity* identity) {
  if (!identity) return;
  // Starting at -1 lets a car with 0 blueprints count. On a tie the first entry wins: 3, 5, 5
  // picks the second. With no entries the former car id stays.
  int best = -1;
  for (auto& entry : identity->Blueprints())
    if (entry.value > best) {
      best = entry.value;
      highestBlueprintCarId = entry.id;
    }
  featureFlags = identity->Flags();
  auto state = identity->GetFtueState();
  // Called before currentState and selectedCarId are updated, so a script that reads them while
  // appending steps sees the old values; the flags and the highest blueprint car are already new.
  // An identity that repeats the same state adds no steps.
  if (currentState != state) OnFtueStateChanged(state);
  currentState = state;
  selectedCarId = identity->selectedCarID;
  if (buttons) {
    buttons->RefreshLocks(featureFlags);
    buttons->RefreshFeatureTutorials(*identity);
  }
}

void FtueManager::OnFtueStateChanged(FtueState state) {
  // Completion drops the queued steps but leaves the one-offs waiting.
  if (state == FtueState::X_Complete) {
    sequence.clear();
    return;
  }
  if (state == FtueState::Undefined || state == FtueState::A_TutorialTrack_2) return;
  // A plugged script replaces the built-in steps altogether. Without one, the range test relies on
  // the order of the FtueState values, so a state inserted between its ends gets the starter car
  // step as well.
  if (script)
    script->AppendSteps(*this, state);
  else if (state == FtueState::A_TutorialTrack_1)
    AddStep_LeaveTutorial();
  else if (state >= FtueState::B_CharacterSelect && state <= FtueState::C_2_UnlockCar)
    AddStep_StarterCar();
}

void FtueManager::AddStep_StarterCar() {
  AddStep([] { return SessionHelpers::IsInMainMenu(); },
          [this] {
            // Several states can each queue this step, so it checks again when it runs. A return
            // here still uses the step up, but starterCarAsked stays false, so a later state's
            // step can try again.
            if (starterCarAsked || !selectedCarId.empty() || !LoginManager::HasInstance()) return;
            auto& choice = LoginManager::Instance()->StaticData().Blob().sharedConfig.ftueCarSelection;
            if (choice.empty()) return;
            // A car already chosen on the first-car page holds its blueprints: that one is unlocked.
            auto chosen = std::find(choice.begin(), choice.end(), highestBlueprintCarId);
            // With choices a, b, c and blueprints for b the index is 1; a car that is not among
            // them gives 0, the first choice.
            auto index = static_cast<int32_t>(chosen == choice.end() ? 0 : chosen - choice.begin());
            std::string carId = choice[static_cast<size_t>(index)];
            starterCarAsked = true;
            // Each request is sent from the answer to the one before, which keeps the server's
            // order: state with index, unlock, next state. The car id is captured by value because
            // the answers come after this callback has returned.
            ServerAPI::API_MoveToFtueState(request::FtueUpdateState{FtueState::C_2_UnlockCar, index},
                                           Bind([this, carId](const answer::FtueUpdateState&) {
                                             // Unlocked, the car races the first qualifier, as after its card.
                                             ServerAPI::API_UnlockCar(carId, Bind([](const answer::UnlockCar&) {
                                               ServerAPI::API_MoveToFtueState(
                                                   request::FtueUpdateState{FtueState::D_PvPFirst, 0}, {});
                                             }), {});
                                           }));
          });
}

void FtueManager::AddStep_LeaveTutorial() {
  // The tutorial race ends in its result state without a screen of its own: the flow moves on to the
  // driver's creation and the session leaves for the main menu once the server has the new state.
  AddStep(
      [] {
        return GameSession::HasInstance() && GameSession::Instance()->SessionState() == GameSession::State::ResultScreen;
      },
      [this] {
        ServerAPI::API_MoveToFtueState(request::FtueUpdateState{FtueState::B_CharacterSelect, 0},
                                       Bind([](const answer::FtueUpdateState&) {
                                         // The session may have ended while the answer was on its
                                         // way.
                                         if (SessionManager::HasInstance()) SessionManager::Instance()->ExitSession();
                                       }));
      });
}

void FtueManager::AddStep(std::function<bool()> condition, std::function<void()> callback, bool executeNextStep,
                          bool addToFirst) {
  // Shared ownership lets NextStep hold a step while its callback changes the queue, and find it
  // again by pointer.
  auto step = std::make_shared<FtueStep>(FtueStep{std::move(condition), std::move(callback), executeNextStep});
  // Steps put at the front one by one run in reverse: adding A and then B runs B first.
  if (addToFirst)
    sequence.insert(sequence.begin(), std::move(step));
  else
    sequence.push_back(std::move(step));
}

// One-offs wait outside the sequence, so a blocked head does not hold them up.
void FtueManager::AddOneOff(std::function<bool()> condition, std::function<void()> callback) {
  oneOffs.push_back(std::make_shared<FtueStep>(FtueStep{std::move(condition), std::move(callback), false}));
}

void FtueManager::AddStep_FtueStateChange(FtueState nextState, bool immediate) {
  if (immediate) {
    ServerAPI::API_MoveToFtueState(request::FtueUpdateState{nextState, 0}, {});
    return;
  }
  AddStep([] { return SessionHelpers::HasNoPopups(); },
          [nextState] { ServerAPI::API_MoveToFtueState(request::FtueUpdateState{nextState, 0}, {}); });
}

void FtueManager::Update() { RunSteps(); }

void FtueManager::RunSteps() {
  // Newest first, and at most one runs per frame; one whose condition fails is passed over and
  // stays.
  for (size_t i = oneOffs.size(); i-- > 0;) {
    auto step = oneOffs[i];
    if (step->condition && !step->condition()) continue;
    // Removed before the callback runs, so a callback that adds one-offs cannot disturb the index,
    // and the local pointer keeps the step alive.
    oneOffs.erase(oneOffs.begin() + static_cast<long>(i));
    if (step->callback) step->callback();
    break;
  }
  if (!sequence.empty()) NextStep();
}

// Only the head is polled: a later step waits even if its own condition already holds. With
// executeNextStep set, the next head is tried in the same frame; otherwise it waits for the next
// one.
void FtueManager::NextStep() {
  while (!sequence.empty()) {
    auto head = sequence.front();
    if (head->condition && !head->condition()) return;
    if (head->callback) head->callback();
    // By identity: the callback may have put steps at the head.
    auto at = std::find(sequence.begin(), sequence.end(), head);
    // Not found when the callback emptied the sequence, through Clear for example.
    if (at != sequence.end()) sequence.erase(at);
    if (!head->executeNextStep) return;
  }
}

void FtueManager::Clear() {
  // Back to Undefined, so the next identity with any other state counts as a change and queues its
  // steps again. One-offs and starterCarAsked are kept.
  currentState = FtueState::Undefined;
  sequence.clear();
  if (buttons) buttons->UnlockAllAndClearHighlight();
}

void FtueManager::GetQualifierProgress(int& currentQualifier, int& lastQualifier) const {
  const auto& states = QualifierStates();
  lastQualifier = static_cast<int>(states.size());
  // Counts from 1, with -1 for a player before the first qualifier. With the single state listed,
  // the result is -1 of 1 before D_PvPFirst and 1 of 1 from there on.
  currentQualifier = -1;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i] > currentState) break;
    currentQualifier = static_cast<int>(i) + 1;
  }
}

}  // namespace dravik
