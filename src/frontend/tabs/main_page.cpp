/*
 * Drives the main menu page with the race button, the career entry and the development shortcuts.
 * Gaining focus refreshes which entries show and checks for messages; losing it stops a race start
 * that is still waiting. The race button runs task_StartRace, which waits for the static data and
 * server time, fetches the player's identity and then opens either matchmaking or the no-fuel
 * page. The startRoutine handle links these steps: while it runs, further presses are ignored.
 */
#include "frontend/tabs/main_page.h"

#include "data/player/player_identity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/pages/messages/messages_manager.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/startup/startup_seams.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/core/scenes.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik {

void MainPage::Awake() {
  MainViewPage::Awake();
  ShowReachableEntries();
  // Hidden until ShowQualifierTag is called; nothing else on this page hides it again.
  if (qualifierTag) qualifierTag->SetActive(false);
}

void MainPage::ShowReachableEntries() {
  // An entry whose page or scene is not in this build (the mini-game and most development screens come
  // later) stays hidden rather than lead nowhere; it shows once its page registers, at the next focus.
  auto pageThere = [](std::string_view id) {
    return PageManager::HasInstance() && PageManager::Instance()->IsPageRegistered(id);
  };
  auto sceneThere = [](const std::string& name) { return World::Exists() && World::Get().Scenes().IsRegistered(name); };
  // Development entries need both conditions: a registered page stays hidden outside development,
  // and a missing one stays hidden even there.
  bool dev = PlatformHelper::EnableDev();
  if (zelvaButton) zelvaButton->SetActive(pageThere(PageIds::Overlay::Zelva_GAMEPLAY));
  if (debugButtonMenu) debugButtonMenu->SetActive(dev && sceneThere(debugMenuScene));
  if (debugButtonCommands) debugButtonCommands->SetActive(dev && pageThere(PageIds::Popup::DEBUG_SERVER));
  if (debugButtonMatchMake) debugButtonMatchMake->SetActive(dev && sceneThere(std::string(Scenes::MATCHMAKING)));
  if (debugButtonZelva) debugButtonZelva->SetActive(dev && pageThere(PageIds::Overlay::BLACK_MARKET));
  if (debugButtonUpgrade) debugButtonUpgrade->SetActive(dev && pageThere(PageIds::Overlay::CAR_UPGRADE));
}

void MainPage::OnFocusGained() {
  MainViewPage::OnFocusGained();
  ShowReachableEntries();
  if (MessagesManager::HasInstance()) MessagesManager::Instance()->CheckMessages();
  // A fuel floater still active from the last visit would otherwise appear again when the player
  // returns.
  for (auto& floater : fuelFloaters)
    if (floater && floater->ActiveSelf()) floater->SetActive(false);
}

void MainPage::OnFocusLost() {
  MainViewPage::OnFocusLost();
  // Without the stop, an identity answer arriving after the player has left could still open
  // matchmaking over another page. Emptying the handle lets the next press start afresh.
  startRoutine.Stop();
  startRoutine = {};
}

void MainPage::OnClick_RaceButton() {
  // A second tap while the query is under way would otherwise send another query and open a second
  // page.
  if (startRoutine.IsRunning()) return;
  startRoutine = StartTask(task_StartRace());
}

void MainPage::OnClick_CareerButton() { PageManager::Require().Push(PageIds::Overlay::CAREER); }

void MainPage::OnClick_Zelva() { PageManager::Require().Push(PageIds::Overlay::Zelva_GAMEPLAY); }

void MainPage::HideCarVisuals(bool hide) {
  if (carVisuals) carVisuals->SetActive(!hide);
}

void MainPage::ShowQualifierTag() {
  if (!qualifierTag) return;
  qualifierTag->SetActive(true);
  if (qualifierText) qualifierText->SetKey("FTUE_QUALIFIER_QUALIFIER");
}

void MainPage::OnClick_DebugMenuButton() {
  // The development handlers check this themselves, so a call that does not come through the
  // hidden button does nothing either.
  if (PlatformHelper::DisableDev()) return;
  if (World::Exists() && World::Get().Scenes().IsRegistered(debugMenuScene))
    FullScreenFader::TransitionToScene(debugMenuScene);
}

void MainPage::OnClick_DebugServerButton() {
  if (PlatformHelper::DisableDev()) return;
  PageManager::Require().Push(PageIds::Popup::DEBUG_SERVER);
}

void MainPage::OnClick_DebugMatchMake() {
  if (PlatformHelper::DisableDev()) return;
  if (World::Exists() && World::Get().Scenes().IsRegistered(std::string(Scenes::MATCHMAKING)))
    FullScreenFader::TransitionToScene(std::string(Scenes::MATCHMAKING));
}

// Opens BLACK_MARKET, the same page whose registration decides whether this button shows, and not
// the page behind OnClick_Zelva.
void MainPage::OnClick_DebugZelva() {
  if (PlatformHelper::DisableDev()) return;
  PageManager::Require().Push(PageIds::Overlay::BLACK_MARKET);
}

void MainPage::OnClick_DebugUpgrade() {
  if (PlatformHelper::DisableDev()) return;
  // Uses only the identity already in the cache and sends no query; before one has arrived, or
  // with no car selected, the press does nothing.
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!identity || identity->selectedCarID.empty()) return;
  PageManager::Require().Push(PageIds::Overlay::CAR_UPGRADE, identity->selectedCarID);
}

Task MainPage::task_StartRace() {
  // There is no time limit here: the task waits until both are ready or the page loses focus.
  // Server time is needed because the fuel is worked out for a given moment.
  co_await Until{[] {
    return LoginManager::HasInstance() && LoginManager::Instance()->StaticData().Initialized() &&
           ConnectionManager::TimeReady();
  }};
  ServerQuery<PlayerIdentity> identity(
      [](auto ok, auto fail) { ServerAPI::API_GetIdentity(Priority::Minor, std::move(ok), std::move(fail)); });
  co_await Until{[identity] { return identity.IsDone(); }};
  // A failed query shows no dialog of its own: the button must work again at once.
  const auto& fetched = identity.Data();
  if (identity.IsError() || !fetched) {
    startRoutine = {};
    co_return;
  }
  const auto& player = *fetched;
  const auto* car = player.FindCarState(player.selectedCarID);
  // A selected car without a state means the player's data does not fit together, so the game
  // restarts and loads it anew instead of racing with it.
  if (!car) {
    Log::Error(Logs::UI, "Selected car has no state available");
    SessionHelpers::ReloadGame();
    co_return;
  }
  auto flags = player.Flags();
  bool isFtue = std::find(flags.begin(), flags.end(), FeatureFlag::FtuePvp) != flags.end();
  auto now = ConnectionManager::HasInstance() ? ConnectionManager::Instance()->ServerBackedTimestamp() : std::nullopt;
  // A player in the first-time flow may race on an empty tank. With fuel 0 and the FtuePvp flag
  // matchmaking opens, with fuel 0 and no flag the no-fuel page does, and with fuel 1 the flag
  // makes no difference to which page opens.
  if (car->fuel.GetCurrentValue(now) > 0 || isFtue) {
    // Without a plugged first-time flow these values stay, and matchmaking receives -1 as the
    // qualifier index. The last index is only fetched because the call returns both.
    int current = -1, last = 0;
    if (auto* flow = StartUpSeams::FirstTimeFlow()) flow->GetQualifierProgress(current, last);
    auto page = PageManager::Require().Push(PageIds::Overlay::MATCHMAKE);
    // The cast leaves this page independent of the concrete matchmaking class; a page without that
    // interface is opened but not started.
    if (auto* matchmake = dynamic_cast<IMatchmakeStarter*>(page.Get())) matchmake->StartMatchmaking(isFtue, current);
  } else {
    PageManager::Require().Push(PageIds::Overlay::NO_FUEL);
  }
  startRoutine = {};
}

}  // namespace dravik
