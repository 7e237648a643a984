/*
 * Ties the path of a call to the function that answers it, and builds the two kinds of failure
 * answer those functions share. The table is fixed at compile time; FindRoute searches it for one
 * path and Routes hands out the whole of it. A malformed request is answered with HTTP status 400,
 * while a refusal by the rules leaves the HTTP status at its default and explains itself in the
 * answer's own fields.
 */
#include "server/calls/routes.h"

#include <array>

#include "data/api/catalogue.h"

namespace dravik::server {
namespace {

namespace endpoint = api::endpoint;

// Each path is one of the catalogue's; the catalogue's other calls answer 404 until they are built.
constexpr std::array ROUTES = {
    CallRoute{endpoint::IDENTITY_GET, GetPlayer, false},
    CallRoute{endpoint::IDENTITY_UPDATE, UpdateIdentity, true},
    CallRoute{endpoint::GDPR_DELETE_DATA, DeletePlayerData, true},
    CallRoute{endpoint::FTUE_UPDATE_STATE, UpdateFtue, true},
    CallRoute{endpoint::FTUE_VALIDATE, ValidateFtue, false},
    CallRoute{endpoint::FTUE_FEATURE_TUTORIAL, MarkTutorials, true},
    CallRoute{endpoint::FTUE_SKIP, SkipFtue, true},
    CallRoute{endpoint::RACE_START, StartRace, true},
    CallRoute{endpoint::RACE_RESULT, SubmitRace, true},
    CallRoute{endpoint::RACE_DOUBLE, DoubleRace, true},
    CallRoute{endpoint::RACE_GHOST_FIND, FindGhosts, false},
    CallRoute{endpoint::RACE_MATCHMAKE, Matchmake, false},
    CallRoute{endpoint::UNLOCK_CAR, UnlockCar, true},
    CallRoute{endpoint::FUEL_PURCHASE, PurchaseFuel, true},
    CallRoute{endpoint::CAR_MODIFICATIONS, ModifyCars, true},
    CallRoute{endpoint::LEVELUP_MENTOR, LevelUpMentor, true},
    CallRoute{endpoint::CAREER_REWARD_CLAIM, ClaimCareerReward, true},
    CallRoute{endpoint::CAR_RANKING_CLAIM, ClaimCarRankingReward, true},
    CallRoute{endpoint::LICENSE_CLAIM_MISSION, ClaimLicenseMission, true},
    CallRoute{endpoint::LICENSE_CLAIM_LEVEL, ClaimLicenseLevel, true},
    CallRoute{endpoint::PLAYER_MESSAGES, NewMessages, true},
    CallRoute{endpoint::TEAMS_TRACK, GetTeam, false},
    CallRoute{endpoint::SHOP_DATA, GetStore, false},
    CallRoute{endpoint::SHOP_PURCHASE, PurchaseStoreItem, true},
    CallRoute{endpoint::SHOP_REFRESH, RefreshStoreSection, true},
    CallRoute{endpoint::SEASON_STATE, GetSeason, false},
    CallRoute{endpoint::EVENT_GET, GetEvents, false},
    CallRoute{endpoint::LEAGUE_LEADERBOARD, GetLeague, false},
    CallRoute{endpoint::PLAYER_CARD, GetPlayerCard, false},
};

}  // namespace

// The span views the constant table, so it stays valid for the whole run.
std::span<const CallRoute> Routes() { return ROUTES; }

// Paths must match exactly, and the first match wins, so a path listed twice would reach just its
// first entry. Null means that no function here answers the path.
const CallRoute* FindRoute(std::string_view path) {
  for (auto& r : ROUTES)
    if (r.path == path) return &r;
  return nullptr;
}

CallAnswer CallAnswer::BadRequest(std::string why) {
  CallAnswer a;
  a.httpStatus = 400;
  a.body = Json::MakeObject();
  a.body.Set("error", std::move(why));
  return a;
}

CallAnswer CallAnswer::Refuse(std::string status, int code, std::string info) {
  CallAnswer a;
  a.body = Json::MakeObject();
  a.status = std::move(status);
  // The code goes into the answer for "custom_error" alone; with "not_allowed" or "not_available"
  // the status text and the info carry the reason.
  if (a.status == "custom_error") a.reason = std::to_string(code);
  a.info = std::move(info);
  return a;
}

}  // namespace dravik::server
