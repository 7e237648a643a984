/*
 * Shows a search dialog for a fixed time, then picks a track, collects ghosts and starts a league
 * session. The search runs as a task held in `starting`, so cancelling stops it before the session
 * is requested. The page closes itself on cancel, or through the callback given to the session's
 * fade.
 */
#include "race/session/race_start_page.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/theme.h"
#include "frontend/pages/page_manager.h"
#include "race/session/gameplay_scene.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"

namespace dravik {

void RaceStartPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "MENU_MATCHMAKE_FINDING_MATCH");
  theme::QuietButton(card, "Cancel", "GENERAL_CANCEL", Bind(&RaceStartPage::OnClick_Cancel));
}

void RaceStartPage::StartMatchmaking(bool isFtue, int) {
  // Stopping the earlier search first keeps two searches from each starting a race.
  starting.Stop();
  starting = StartTask(task_Start(isFtue));
}

void RaceStartPage::OnClick_Cancel() {
  starting.Stop();
  PopSelf();
}

Task RaceStartPage::task_Start(bool isFtue) {
  // Waits in real time, so a changed time scale does not stretch the search.
  co_await RealSeconds{SEARCH_SECONDS};
  if (!SessionManager::HasInstance()) co_return;
  // The next track, never the one raced last, never the tutorial's.
  std::vector<std::string> tracks;
  auto previous = SessionManager::Instance()->PreviousTrack();
  for (const auto& id : GameplayScene::TrackIds())
    if (id.find("Tutorial") == std::string::npos && (!previous || id != *previous)) tracks.push_back(id);
  if (tracks.empty()) co_return;
  RoomMatch match;
  match.levelName = tracks[static_cast<size_t>(World::Get().Rng().Range(0, static_cast<int>(tracks.size())))];
  // Ghosts are asked for slots 2 to 4 of the four starting positions, leaving slot 1 without one.
  std::vector<int32_t> slots{2, 3, 4};
  SessionGhosts ghosts;
  if (auto* source = RaceGhostSource::Current()) ghosts = source->GetGhosts(slots, {});
  std::vector<SessionManager::Feature> features;
  if (isFtue) features.push_back(SessionManager::Feature::ShortTrack);
  SessionManager::Instance()->InitializeLeagueSession(
      {1, 2, 3, 4}, match, [self = Ref<RaceStartPage>(this)] { if (self) self->PopSelf(); }, 0, features,
      std::move(ghosts), [](bool) {});
}

}  // namespace dravik
