/*
 * Holds one fixed table that tells, for each server path, how the call is treated, which text keys
 * go with it, which answer type it brings and how its parameters are sent. Catalogue gives out the
 * whole table and FindCall a single row, both without copying. The table is constant and lives as
 * long as the program, so spans and row pointers stay valid and threads can read them together
 * without a lock. Answer types are stored as text, so the compiler doesn't notice when a struct is
 * renamed and its row is not.
 */
#include "data/api/catalogue.h"

#include <array>

namespace dravik::api {

namespace {

using enum CallKind;
using enum ParamsForm;

// The columns are matched by position, and four of them are strings, so two swapped strings still
// compile. In the "v1/login" row the bare Login is the CallKind, the quoted one the answer type,
// and Query the form of the parameters. The version belongs to the path: claiming season rewards
// is under v2, claiming a season mission under v1. Error keys may repeat, as in the two license
// rows, so a key doesn't identify a call; the path does and has to stay unique. The array takes
// its size from the rows, so a new one needs no count changed.
constexpr auto CALLS = std::to_array<CallInfo>({
    {"v1/signup", Login, "NETWORK_ERROR_SIGNUP_FAILED", "NETWORK_INFO_OVERLAY_SIGN_UP", "Signup", JsonBody},
    {"v1/login", Login, "NETWORK_ERROR_LOGIN_FAILED", "NETWORK_INFO_OVERLAY_LOGIN", "Login", Query},
    {"v1/api/race/submit", Uncached, "NETWORK_ERROR_RACE_RESULT_FAILED", "NETWORK_INFO_OVERLAY_SENDING_RESULT",
     "RaceResult", JsonBody},
    {"v1/api/player/update", Uncached, "NETWORK_ERROR_IDENTITY_UPDATE_FAILED", "NETWORK_INFO_OVERLAY_UPDATE_IDENTITY",
     "PlayerIdentity", JsonBody},
    {"v1/api/ftue/update", Uncached, "NETWORK_ERROR_FTUE_CLAIM_FAILED", "NETWORK_INFO_OVERLAY_UPDATE_IDENTITY",
     "FtueUpdateState", Query},
    {"v1/api/team/search", Uncached, "NETWORK_ERROR_TEAMS_SEARCH_FAILED", "", "AvailableTeams", JsonBody},
    {"v1/api/team/overview", Uncached, "NETWORK_ERROR_TEAM_CONTENT_FETCH_FAILED", "", "TeamOverview", JsonBody},
    {"v1/api/league/claim", Uncached, "NETWORK_ERROR_LEAGUE_CLAIM_FAILED", "", "LeagueClaim", None},
    {"v1/api/team/edit", Uncached, "NETWORK_ERROR_TEAM_EDIT_FAILED", "", "TeamContentAction", JsonBody},
    {"v1/api/team/demote", Uncached, "NETWORK_ERROR_MEMBER_DEMOTE_FAILED", "", "TeamMemberAction", JsonBody},
    {"v1/api/team/promote", Uncached, "NETWORK_ERROR_MEMBER_PROMOTE_FAILED", "", "TeamMemberAction", JsonBody},
    {"v1/api/team/kick", Uncached, "NETWORK_ERROR_KICK_FAILED", "", "TeamMemberAction", JsonBody},
    {"v1/api/team/leave", Uncached, "NETWORK_ERROR_TEAMS_LEAVE_FAILED", "", "TeamsTrackWrapper", None},
    {"v1/api/team/join", Uncached, "NETWORK_ERROR_TEAMS_JOIN_FAILED", "", "TeamsTrackWrapper", JsonBody},
    {"v1/api/team/create", Uncached, "NETWORK_ERROR_TEAMS_CREATE_FAILED", "", "TeamsTrackWrapper", JsonBody},
    {"v1/api/car/upgrade", Uncached, "NETWORK_ERROR_CAR_MODIFICATIONS_FAILED", "", "CarModifications", JsonArray},
    {"v2/api/season/claim", Uncached, "NETWORK_ERROR_SEASON_CLAIM_FAILED", "", "SeasonClaimReward", JsonArray},
    {"v1/api/season/mission/claim", Uncached, "NETWORK_ERROR_SEASON_MISSION_FAILED", "", "SeasonClaimMission", Query},
    {"v1/api/reputation/claim", Uncached, "NETWORK_ERROR_REPUTATION_REWARD_CLAIM_FAILED", "", "ReputationClaimReward",
     JsonBody},
    {"v1/api/ftue/tutorial", Uncached, "NETWORK_ERROR_TUTORIAL_MARK_FAILED", "", "MarkFeatureTutorial", JsonBody},
    {"v1/api/race/double", Uncached, "NETWORK_ERROR_RACE_DOUBLE_FAILED", "", "RaceDouble", None},
    {"v1/api/gdpr/delete", Uncached, "NETWORK_ERROR_GDPR_DELETE_FAILED", "", "Empty", None},
    {"v1/api/ftue/validate", Uncached, "NETWORK_ERROR_FTUE_VALIDATION_FAILED", "", "FtueUpdateState", None},
    {"v1/api/message/new", Uncached, "NETWORK_ERROR_MESSAGES_FAILED", "", "GetPlayerMessages", None},
    {"v1/api/car/rating/claim", Uncached, "NETWORK_ERROR_CAR_MMR_CLAIM_FAILED", "", "ClaimCarRankingReward", JsonBody},
    {"v1/api/team/multiply", Uncached, "NETWORK_ERROR_TEAM_MULTIPLY_FAILED", "", "TeamMultiplyProgress", None},
    {"v1/api/license/level", Uncached, "NETWORK_ERROR_LICENSE_CLAIM_FAILED", "", "LicenseClaim", Query},
    {"v1/api/license/mission", Uncached, "NETWORK_ERROR_LICENSE_CLAIM_FAILED", "", "LicenseClaim", Query},
    {"v1/api/event/purchaseCustom", Uncached, "NETWORK_ERROR_PURCHASE_LIMIT_FAILED", "", "EventPurchaseCustom",
     JsonBody},
    {"v1/api/store/refresh/section", Uncached, "NETWORK_ERROR_SHOP_REFRESH_FAILED", "", "ShopRefresh", Query},
    {"v1/api/player/get", Cached, "NETWORK_ERROR_IDENTITY_GET_FAILED", "", "PlayerIdentity", None},
    {"v1/api/race/matchmaking", Cached, "NETWORK_ERROR_RACE_MATCHMAKE_FAILED", "", "MatchmakingParams", Query},
    {"v1/api/race/start", Cached, "NETWORK_ERROR_RACE_START_FAILED", "", "RaceStart", Query},
    {"v1/api/race/ghosts", Cached, "NETWORK_ERROR_RACE_GHOST_FAILED", "", "GhostQuery", Query},
    {"v1/api/store", Cached, "NETWORK_ERROR_SHOP_DATA_FAILED", "", "ShopData", None},
    {"v1/api/store/purchase", Cached, "NETWORK_ERROR_SHOP_PURCHASE_FAILED", "", "ShopPurchase", JsonBody},
    {"v1/api/league/leaderboard", Cached, "NETWORK_ERROR_LEAGUE_DATA_FAILED", "", "LeagueLeaderboard", None},
    {"v2/api/store/fuel", Cached, "NETWORK_ERROR_FUEL_PURCHASE_FAILED", "", "FuelPurchase", JsonBody},
    {"v1/api/team", Cached, "NETWORK_ERROR_TEAMS_TRACK_GET_FAILED", "", "TeamsTrackWrapper", None},
    {"v1/api/team/claim", Cached, "NETWORK_ERROR_LOOTBOX_CLAIM_FAILED", "", "TeamBoardLootboxClaim", JsonBody},
    {"v1/api/team/claim/season", Cached, "NETWORK_ERROR_TEAMS_SEASON_CLAIM", "", "TeamsSeasonEndClaim", Query},
    {"v1/api/team/missionrewards", Cached, "NETWORK_ERROR_TEAMS_MISSION_CLAIM", "", "TeamMissionRewardsClaim",
     JsonBody},
    {"v1/api/team/leaderboard", Cached, "NETWORK_ERROR_TEAMS_LEADERBOARD_FAILED", "", "TeamsLeaderboard", None},
    {"v1/api/car/unlock", Cached, "NETWORK_ERROR_CAR_UNLOCK_FAILED", "", "UnlockCar", Query},
    {"v1/api/career/claim", Cached, "NETWORK_ERROR_CAREER_REWARD_CLAIM_FAILED", "", "CareerRewardClaim", Query},
    {"v1/api/player/card", Cached, "NETWORK_ERROR_TEAM_MEMBER_CARD_FAILED", "", "PlayerCardData", Query},
    {"v1/api/mentor/upgrade", Cached, "NETWORK_ERROR_MENTOR_LEVEL_UP_FAILED", "", "LevelUpMentor", JsonArray},
    {"v1/api/rewardtrack/loyalty/get", Cached, "NETWORK_ERROR_LOYALTY_TRACK_DATA_FAILED", "", "LoyaltyTrackData", None},
    {"v1/api/rewardtrack/loyalty/claim", Cached, "NETWORK_ERROR_LOYALTY_TRACK_REWARD_CLAIM_FAILED", "",
     "LoyaltyTrackRewardClaim", None},
    {"v1/api/season", Cached, "NETWORK_ERROR_SEASON_STATE_FAILED", "", "SeasonWrapper", None},
    {"v1/api/event/register", Cached, "NETWORK_ERROR_EVENT_REGISTER_FAILED", "", "EventRegistered", QueryAndBody},
    {"v1/api/event/rewardTrack/claim", Cached, "NETWORK_ERROR_EVENT_REWARD_CLAIM_FAILED", "", "EventClaimReward",
     JsonBody},
    {"v1/api/event/highscores", Cached, "NETWORK_ERROR_EVENT_LEADERBOARD_FAILED", "", "EventLeaderboard", Query},
    {"v1/api/event", Cached, "NETWORK_ERROR_GET_EVENTS_FAILED", "", "GetEvents", None},
    {"v1/api/event/ticket", Cached, "NETWORK_ERROR_PURCHASE_TICKET_FAILED", "", "EventPurchaseTicket", Query},
    {"v1/api/event/claim", Cached, "NETWORK_ERROR_PHASE_CLAIM_FAILED", "", "EventClaimPhase", Query},
    {"v1/api/event/purchaseRewardPoints", Cached, "NETWORK_ERROR_PURCHASE_REWARD_TRACK_FAILED", "",
     "EventPurchaseRewardTrack", Query},
    {"v1/api/zelva/start", Cached, "NETWORK_ERROR_UNKNOWN", "", "ZelvaStart", Query},
    {"v1/api/zelva/submit", Cached, "NETWORK_ERROR_UNKNOWN", "", "ZelvaState", JsonBody},
    {"v1/api/zelva/retry", Cached, "NETWORK_ERROR_UNKNOWN", "", "ZelvaRetry", Query},
    {"v1/api/zelva/claim", Cached, "NETWORK_ERROR_UNKNOWN", "", "ZelvaClaim", None},
    {"v1/api/zelva/giveup", Cached, "NETWORK_ERROR_UNKNOWN", "", "ZelvaGiveUp", None},
    {"v1/api/ftue/skip", Uncached, "NETWORK_ERROR_FTUE_CLAIM_FAILED", "", "FtueUpdateState", JsonBody},
});

}  // namespace

// The span points at CALLS itself and keeps the order of the rows. It has static storage behind
// it, so a caller may keep the span, but can't change a row through it.
std::span<const CallInfo> Catalogue() { return CALLS; }

// The whole path has to match, including case and version, with no leading slash and no query
// string: "v1/login" is found, "/v1/login" and "v1/login?a=1" are not. Because of this,
// "v1/api/team" finds its own row although "v1/api/team/search" stands earlier in the table and
// begins with the same text.
const CallInfo* FindCall(std::string_view path) {
  // Bound by reference, since the address is returned: a copy would be gone after the loop and
  // leave the caller a dangling pointer. The first match wins, so a second row with the same path
  // would never be found, and nothing reports it at compile time.
  for (auto& call : CALLS)
    if (call.path == path) return &call;
  // An unknown path is an ordinary result and not an error here, so callers have to test for null
  // before they read a field of the row.
  return nullptr;
}

}  // namespace dravik::api
