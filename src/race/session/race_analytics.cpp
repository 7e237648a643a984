/*
 * Turns the session's parameters into the plain request that analytics reports carry, and race
 * features into their report names. Both functions only read their input.
 */
#include "race/session/race_analytics.h"

#include "race/session/session_params.h"

namespace dravik {

RaceAnalyticsRequest ForAnalytics(const SessionParams& params) {
  RaceAnalyticsRequest r;
  r.gameMode = params.gameMode;
  r.isQualifier = params.isQualifier;
  r.trackId = params.trackInfo.trackId;
  r.realPlayers = params.RealPlayers();
  const auto& info = params.trackInfo;
  // Career and event parts are filled independently and stay unset when the session has no such
  // data. A league race on a plain track therefore reports just mode, qualifier flag, track and
  // real players. Both checks are needed, since the mission id is read through careerData.
  if (info.HasCareerData() && info.careerData)
    r.career = RaceAnalyticsRequest::Career{.episodeNumber = info.episodeNumber,
                                            .levelNumber = info.levelNumber,
                                            .totalNumber = info.totalNumber,
                                            .missionId = info.careerData->missionId,
                                            .lastMissionInEpisode = info.lastMissionInEpisode};
  if (params.eventInfo)
    r.event = RaceAnalyticsRequest::Event{.eventId = params.eventInfo->eventData.id,
                                          .mapMode = params.eventInfo->eventData.Mode() == EventMode::Map,
                                          .levelNumber = params.eventInfo->levelNumber};
  return r;
}

std::string_view RaceFeatureName(RaceFeature feature) {
  switch (feature) {
    case RaceFeature::MinigameOff: return "MinigameOff";
    case RaceFeature::BoostOff: return "BoostOff";
    case RaceFeature::NitroOff: return "NitroOff";
    case RaceFeature::AirControlOff: return "AirControlOff";
    case RaceFeature::SteeringOff: return "SteeringOff";
    case RaceFeature::CrashDialog: return "CrashDialog";
    case RaceFeature::MinigameTutorial: return "MinigameTutorial";
    case RaceFeature::ShortTrack: return "ShortTrack";
  }
  // Reached for a value outside the cases above, so the caller still gets a printable name.
  return "Undefined";
}

}  // namespace dravik
