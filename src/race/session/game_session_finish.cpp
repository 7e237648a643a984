// The end of the race road: the finishing task after the local player crosses the line.
#include "audio/audio_system.h"
#include "audio/ui_sounds.h"
#include "data/player/player_identity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/ui/in_game_fader.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "race/session/game_session.h"
#include "race/session/race_analytics.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"
#include "toolbox/core/logs.h"

namespace dravik {

Task GameSession::task_FinishRace(float raceTime, int32_t raceStars) {
  // The race goes on meanwhile: racers crossing now are recorded with their own times.
  co_await RealSeconds{RACE_RESULT_LAG_COMPENSATION};
  co_await Until([this] { return StaticData() && StaticData()->Initialized(); });

  auto identity = std::make_shared<std::optional<PlayerIdentity>>();
  auto failed = std::make_shared<bool>(false);
  ServerAPI::API_GetIdentity(Priority::Major, Bind([identity](const PlayerIdentity& answer) { *identity = answer; }),
                             Bind([failed](int, const std::string&) { *failed = true; }));
  co_await Until([identity, failed] { return identity->has_value() || *failed; });
  if (!identity->has_value()) {
    // The request layer has given up on the identity: the result cannot be shown.
    Reload("The player identity could not be fetched after the finish");
    co_return;
  }
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE_END, 0.2f);

  std::string ghost;
  if (auto* recorder = RaceGhostRecorder::Current()) ghost = recorder->BuildPlayerGhost(raceTime, raceStars, LocalPlayer());
  finishedParams = params;
  FinishGhosts();
  if (params && params->gameMode == GameMode::Career) FinishBots(raceTime);
  if (params) {
    std::optional<AnalyticsHit::RaceResultAnalytics> result;
    if (auto player = sessionScore.GetPlayerResult()) result = {{player->first, player->second.RaceTime}};
    AnalyticsHit::RaceFinish(ForAnalytics(*params), result, sessionScore.MissionData(),
                             World::Get().Scenes().ActiveName());
  }

  bool sent = SessionManager::HasInstance() &&
              SessionManager::Instance()->FinishSession(
                  sessionScore, playerDatas, std::move(ghost),
                  [self = Ref<GameSession>(this), identity](const answer::RaceResult& response) {
                    if (!self) return;
                    self->OnRaceResultReceived(**identity, response);
                  });

  if (!sent) {
    Reload("Failed to finish session, session was not correctly initialized");
    co_return;
  }
  UISounds::Play(AudioEnum::WinnersCrowdCheer);
}

void GameSession::OnRaceResultReceived(const PlayerIdentity& identity, const answer::RaceResult& response) {
  // The session is already cleared: the kept parameters say what was raced.
  if (finishedParams && finishedParams->gameMode == GameMode::FTUE) {
    state = State::ResultScreen;
    return;
  }
  FadeArgs args(0.25f);
  args.ScreenOrientation = Orientation::Portrait;
  if (InGameFader::HasInstance())
    InGameFader::Instance()->TransitionWithAction([self = Ref<GameSession>(this)] {
      if (self) self->ShowResultScreen();
    }, args);
  else
    ShowResultScreen();
  // Without the shown car's configuration the rewards cannot be laid out; the results still show.
  const auto* carConfig = [&]() -> const DataCarConfig* {
    auto local = LocalPlayer();
    if (!local || !local->Details() || !StaticData()) return nullptr;
    return StaticData()->Blob().GetDataWithID<DataCarConfig>(local->Details()->CarID());
  }();
  if (!carConfig) Log::Warning(Logs::RACE, "no configuration of the shown car: the rewards are not laid out");
  if (auto* results = RaceResultScreen::Current(); results && carConfig)
    results->InitializeRewardLayout(identity, response, *carConfig, sessionScore.CollectedStars(), finishedParams,
                                    sessionScore.GetPlayerResult());
}

}  // namespace dravik
