// The rules behind each call, by topic. Each takes the call and answers it; see routes.cpp for paths.
#pragma once

#include "server/core/call.h"

namespace dravik::server {

// player_calls.cpp
CallAnswer GetPlayer(CallContext& call);
CallAnswer UpdateIdentity(CallContext& call);
CallAnswer DeletePlayerData(CallContext& call);
// ftue_calls.cpp
CallAnswer UpdateFtue(CallContext& call);
CallAnswer ValidateFtue(CallContext& call);
CallAnswer MarkTutorials(CallContext& call);
CallAnswer SkipFtue(CallContext& call);
// race_calls.cpp
CallAnswer StartRace(CallContext& call);
CallAnswer SubmitRace(CallContext& call);
CallAnswer DoubleRace(CallContext& call);
CallAnswer FindGhosts(CallContext& call);
CallAnswer Matchmake(CallContext& call);
// garage_calls.cpp
CallAnswer UnlockCar(CallContext& call);
CallAnswer PurchaseFuel(CallContext& call);
CallAnswer ModifyCars(CallContext& call);
// ranking_calls.cpp
CallAnswer ClaimCarRankingReward(CallContext& call);
// mentor_calls.cpp
CallAnswer LevelUpMentor(CallContext& call);
// career_calls.cpp
CallAnswer ClaimCareerReward(CallContext& call);
// license_calls.cpp
CallAnswer ClaimLicenseMission(CallContext& call);
CallAnswer ClaimLicenseLevel(CallContext& call);
// message_calls.cpp
CallAnswer NewMessages(CallContext& call);
// menu_calls.cpp
CallAnswer GetTeam(CallContext& call);
CallAnswer GetSeason(CallContext& call);
CallAnswer GetEvents(CallContext& call);
CallAnswer GetLeague(CallContext& call);
// card_calls.cpp
CallAnswer GetPlayerCard(CallContext& call);
// store_calls.cpp
CallAnswer GetStore(CallContext& call);
CallAnswer PurchaseStoreItem(CallContext& call);
CallAnswer RefreshStoreSection(CallContext& call);

}  // namespace dravik::server
