// The game server's calls as both sides see them: every path, whether it needs the session token,
// whether its answer may come from the client's cache, the texts the client shows, and how the
// parameters travel. Every call is a POST.
#pragma once

#include <span>
#include <string_view>

namespace dravik::api {

enum class CallKind {
  Login,     // no session token; never answered from the cache
  Uncached,  // session token; always sent
  Cached,    // session token; answered from the cache when its answer type is cached
};

enum class ParamsForm {
  None,          // neither query nor body
  Query,         // a query string
  JsonBody,      // a JSON object
  JsonArray,     // a JSON array of records
  QueryAndBody,  // both (event registration)
};

struct CallInfo {
  std::string_view path;  // relative to the server's base address, case-sensitive
  CallKind kind;
  std::string_view errorTag;  // names the failed call in error popups
  std::string_view infoTag;   // shown while the call runs; empty for none
  std::string_view answer;    // name of the answer record
  ParamsForm params;

  bool NeedsToken() const { return kind != CallKind::Login; }
  bool IgnoreCache() const { return kind != CallKind::Cached; }
};

// The registered calls, in registration order (the first-time-flow skip of development builds included).
std::span<const CallInfo> Catalogue();
// The call of a path; null for an unknown one.
const CallInfo* FindCall(std::string_view path);

// Paths, for callers and the server's routes.
namespace endpoint {
inline constexpr std::string_view SIGNUP = "v1/signup";
inline constexpr std::string_view LOGIN = "v1/login";
inline constexpr std::string_view RACE_RESULT = "v1/api/race/submit";
inline constexpr std::string_view IDENTITY_UPDATE = "v1/api/player/update";
inline constexpr std::string_view FTUE_UPDATE_STATE = "v1/api/ftue/update";
inline constexpr std::string_view TEAMS_SEARCH = "v1/api/team/search";
inline constexpr std::string_view TEAMS_OVERVIEW = "v1/api/team/overview";
inline constexpr std::string_view LEAGUE_CLAIM = "v1/api/league/claim";
inline constexpr std::string_view TEAMS_EDIT = "v1/api/team/edit";
inline constexpr std::string_view TEAMS_DEMOTE = "v1/api/team/demote";
inline constexpr std::string_view TEAMS_PROMOTE = "v1/api/team/promote";
inline constexpr std::string_view TEAMS_KICK = "v1/api/team/kick";
inline constexpr std::string_view TEAMS_LEAVE = "v1/api/team/leave";
inline constexpr std::string_view TEAMS_JOIN = "v1/api/team/join";
inline constexpr std::string_view TEAMS_CREATE = "v1/api/team/create";
inline constexpr std::string_view CAR_MODIFICATIONS = "v1/api/car/upgrade";
inline constexpr std::string_view SEASON_CLAIM_REWARD = "v2/api/season/claim";
inline constexpr std::string_view SEASON_CLAIM_MISSION = "v1/api/season/mission/claim";
inline constexpr std::string_view REPUTATION_CLAIM_REWARD = "v1/api/reputation/claim";
inline constexpr std::string_view FTUE_FEATURE_TUTORIAL = "v1/api/ftue/tutorial";
inline constexpr std::string_view RACE_DOUBLE = "v1/api/race/double";
inline constexpr std::string_view GDPR_DELETE_DATA = "v1/api/gdpr/delete";
inline constexpr std::string_view FTUE_VALIDATE = "v1/api/ftue/validate";
inline constexpr std::string_view PLAYER_MESSAGES = "v1/api/message/new";
inline constexpr std::string_view CAR_RANKING_CLAIM = "v1/api/car/rating/claim";
inline constexpr std::string_view TEAMS_MULTIPLY_PROGRESS = "v1/api/team/multiply";
inline constexpr std::string_view LICENSE_CLAIM_LEVEL = "v1/api/license/level";
inline constexpr std::string_view LICENSE_CLAIM_MISSION = "v1/api/license/mission";
inline constexpr std::string_view EVENT_PURCHASE_CUSTOM = "v1/api/event/purchaseCustom";
inline constexpr std::string_view SHOP_REFRESH = "v1/api/store/refresh/section";
inline constexpr std::string_view IDENTITY_GET = "v1/api/player/get";
inline constexpr std::string_view RACE_MATCHMAKE = "v1/api/race/matchmaking";
inline constexpr std::string_view RACE_START = "v1/api/race/start";
inline constexpr std::string_view RACE_GHOST_FIND = "v1/api/race/ghosts";
inline constexpr std::string_view SHOP_DATA = "v1/api/store";
inline constexpr std::string_view SHOP_PURCHASE = "v1/api/store/purchase";
inline constexpr std::string_view LEAGUE_LEADERBOARD = "v1/api/league/leaderboard";
inline constexpr std::string_view FUEL_PURCHASE = "v2/api/store/fuel";
inline constexpr std::string_view TEAMS_TRACK = "v1/api/team";
inline constexpr std::string_view TEAMS_LOOTBOX_CLAIM = "v1/api/team/claim";
inline constexpr std::string_view TEAMS_CLAIM_SEASON = "v1/api/team/claim/season";
inline constexpr std::string_view TEAMS_MISSION_REWARDS = "v1/api/team/missionrewards";
inline constexpr std::string_view TEAMS_LEADERBOARD = "v1/api/team/leaderboard";
inline constexpr std::string_view UNLOCK_CAR = "v1/api/car/unlock";
inline constexpr std::string_view CAREER_REWARD_CLAIM = "v1/api/career/claim";
inline constexpr std::string_view PLAYER_CARD = "v1/api/player/card";
inline constexpr std::string_view LEVELUP_MENTOR = "v1/api/mentor/upgrade";
inline constexpr std::string_view LOYALTY_TRACK = "v1/api/rewardtrack/loyalty/get";
inline constexpr std::string_view LOYALTY_TRACK_REWARD_CLAIM = "v1/api/rewardtrack/loyalty/claim";
inline constexpr std::string_view SEASON_STATE = "v1/api/season";
inline constexpr std::string_view EVENT_REGISTER = "v1/api/event/register";
inline constexpr std::string_view EVENT_CLAIM_REWARD = "v1/api/event/rewardTrack/claim";
inline constexpr std::string_view EVENT_LEADERBOARD = "v1/api/event/highscores";
inline constexpr std::string_view EVENT_GET = "v1/api/event";
inline constexpr std::string_view EVENT_PURCHASE_TICKET = "v1/api/event/ticket";
inline constexpr std::string_view EVENT_CLAIM_PHASE = "v1/api/event/claim";
inline constexpr std::string_view EVENT_PURCHASE_EVENT_RESOURCE = "v1/api/event/purchaseRewardPoints";
inline constexpr std::string_view ZELVA_START = "v1/api/zelva/start";
inline constexpr std::string_view ZELVA_SUBMIT = "v1/api/zelva/submit";
inline constexpr std::string_view ZELVA_RETRY = "v1/api/zelva/retry";
inline constexpr std::string_view ZELVA_CLAIM = "v1/api/zelva/claim";
inline constexpr std::string_view ZELVA_GIVEUP = "v1/api/zelva/giveup";
// Development builds only.
inline constexpr std::string_view FTUE_SKIP = "v1/api/ftue/skip";
}  // namespace endpoint

}  // namespace dravik::api
