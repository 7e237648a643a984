// The game server's calls, one operation each. Every operation builds its request record, picks the
// call, priority, item source and error handling, and queues it; answers and failures come back
// through the callbacks, which are dropped with their owners (bind them with Bind).
//
//   ServerAPI::API_ClaimCareerReward(claim, Bind([this](const answer::CareerRewardClaim& c) { Reveal(c); }), {});
//
// Failures reach onError as (code, localisation tag), after the queue's retries and popups.
#pragma once

#include <string>
#include <vector>

#include "data/api/answers/account.h"
#include "data/api/answers/car.h"
#include "data/api/answers/event.h"
#include "data/api/answers/ftue.h"
#include "data/api/answers/minigame.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/race.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
#include "data/api/requests/account.h"
#include "data/api/requests/car.h"
#include "data/api/requests/event.h"
#include "data/api/requests/ftue.h"
#include "data/api/requests/identity_service.h"
#include "data/api/requests/minigame.h"
#include "data/api/requests/progress.h"
#include "data/api/requests/race.h"
#include "data/api/requests/shop.h"
#include "data/api/requests/team.h"
#include "online/connection_manager.h"

namespace dravik {

using ErrorCallback = Callback<int, std::string>;
// The answer reaches the handler by const reference, so Success<answer::Login> is Callback<const
// answer::Login&>. A handler that needs part of the answer after it returns must copy that part
// rather than keep the reference.
template <class T>
using Success = Callback<const T&>;

namespace ServerAPI {

// The registered call of a path (a copy); throws for an unknown path.
ApiCall GetCall(std::string_view path);
// True when the game runs forced offline (development): callers may use local stand-ins then.
bool UsesMockData(std::string_view path);

// Account and profile.
int32_t API_Signup(Priority priority, Success<answer::Signup> onSuccess, ErrorCallback onError);
// Unlike signup, login needs a record filled in by the caller, and it reports through its own
// answer type, so the two cannot share a typed handler.
int32_t API_Login(Priority priority, const request::Login& login, Success<answer::Login> onSuccess,
                  ErrorCallback onError);
// The full form: the caller chooses the priority. The shorter overload below only forwards here,
// so its answer from the cache applies to this one as well. Use API_GetIdentityIgnoreCache where a
// cached player will not do.
int32_t API_GetIdentity(Priority priority, Success<PlayerIdentity> onSuccess, ErrorCallback onError,
                        std::string debugIdentifier = {});
// At Minor priority; answered from the cache when the player is cached.
inline int32_t API_GetIdentity(Success<PlayerIdentity> onSuccess, ErrorCallback onError) {
  // The leading Priority argument selects the four-parameter overload, so this does not call
  // itself; debugIdentifier falls back to its empty default. Both callbacks were taken by value
  // and are not used again here, so they are moved on instead of copied.
  return API_GetIdentity(Priority::Minor, std::move(onSuccess), std::move(onError));
}
// Takes the same arguments as API_GetIdentity, so a caller can swap one for the other without
// touching its handlers.
int32_t API_GetIdentityIgnoreCache(Priority priority, Success<PlayerIdentity> onSuccess, ErrorCallback onError,
                                   std::string debugIdentifier = {});
// Answers with a PlayerIdentity, the same type the identity getters deliver, so one handler can
// apply the new profile in either case. There is no priority parameter: the operation settles that
// itself, whereas API_UpdateName leaves it to the caller.
void API_UpdateIdentity(const request::UpdateIdentity& update, Success<PlayerIdentity> onSuccess,
                        ErrorCallback onError);
// With the player-name reasons 660 and 661.
void API_UpdateName(Priority priority, const request::UpdateIdentity& update, Success<PlayerIdentity> onSuccess,
                    ErrorCallback onError);
// Sends the pending profile change, if any.
void API_FlushIdentityUpdate(Success<PlayerIdentity> onSuccess);
// The player is given by a string id here, while the team member calls further down take a numeric
// memberId; one cannot stand in for the other.
void API_GetPlayerCard(const std::string& publicId, Success<answer::PlayerCardData> onSuccess, ErrorCallback onError);
// Success carries no answer record, hence Callback<> instead of Success<T>: the handler learns
// that the request succeeded and nothing more.
void API_GDPRRequestDeleteData(const Callback<>& onSuccess, ErrorCallback onError);
void API_GetMessages(Success<answer::GetPlayerMessages> onSuccess, ErrorCallback onError);

// First-time flow and tutorials.
void API_MoveToFtueState(const request::FtueUpdateState& update, Success<answer::FtueUpdateState> onSuccess);
// Answers with the same record as API_MoveToFtueState, so one handler can follow both. Neither has
// an error callback, so a caller waiting on the answer is not told here when the call fails.
void API_ValidateFtue(Success<answer::FtueUpdateState> onSuccess);
// Merges the tutorials into the locally shown list and sends the whole list.
void API_MarkFeatureTutorialShown(const std::vector<FeatureTutorial>& tutorials);
// Delivers the same answer type as the regular state change, so a skip can be applied through the
// same handler, but this one also reports failure to its caller.
void DevAPI_SkipFtue(const request::FtueSkip& skip, Success<answer::FtueUpdateState> onSuccess, ErrorCallback onError);

// Cars, garage and mentors.
void API_PurchaseFuel(const request::FuelPurchase& purchase, Success<answer::FuelPurchase> onSuccess,
                      ErrorCallback onError);
// No modifications are passed in, so what is sent has to be recorded before the call: change the
// car first, then flush. Failure is not reported to the caller.
void API_FlushCarModifications(Success<answer::CarModifications> onSuccess);
// Only the car's id is given. Any cost is outside the caller's arguments, so a price shown on
// screen has no influence on this request.
void API_UnlockCar(const std::string& carId, Success<answer::UnlockCar> onSuccess, ErrorCallback onError,
                   std::string debugIdentifier = {});
void API_ClaimCarRankingReward(const request::ClaimCarRankingReward& claim,
                               Success<answer::ClaimCarRankingReward> onSuccess, ErrorCallback onError);
void API_LevelUpMentor(const request::LevelUpMentor& levelUp, Success<answer::LevelUpMentor> onSuccess,
                       ErrorCallback onError);

// Races.
int32_t API_GetMatchmakingParams(const request::MatchmakingParams& params, Success<answer::MatchmakingParams> onSuccess,
                                 ErrorCallback onError);
// The priority is the caller's, as it is for API_FetchGhostDataFromURL, so a query and the
// downloads that follow it can be queued with the same urgency.
int32_t API_GetRaceGhosts(Priority priority, const request::GhostQuery& query, Success<answer::GhostQuery> onSuccess,
                          ErrorCallback onError);
void API_PostRaceStart(const request::RaceStart& start, Success<answer::RaceStart> onSuccess, ErrorCallback onError);
// There is no error callback, and a bound onSuccess is dropped with its owner. A screen must
// therefore not make leaving depend on this answer alone, and work that has to happen after it
// closes should not be bound to that screen.
void API_PostRaceResults(const request::RaceResult& result, Success<answer::RaceResult> onSuccess);
// The call does not say which race is meant, so a caller cannot direct it at a particular one.
void API_DoubleRaceRewards(Success<answer::RaceDouble> onSuccess, ErrorCallback onError);

// Progress: league, season, licence, career, reputation, loyalty.
void API_ClaimLeague(Success<answer::LeagueClaim> onSuccess);
// This is the league's board; event boards come from API_EventLeaderboard and team boards from
// API_GetTeamLeaderboards, each with its own answer type.
void API_GetLeaderboard(Success<answer::LeagueLeaderboard> onSuccess, ErrorCallback onError);
void API_GetSeasonState(Success<answer::SeasonWrapper> onSuccess, ErrorCallback onError,
                        std::string debugIdentifier = {});
void API_SeasonClaimReward(const request::SeasonClaimReward& claim, Success<answer::SeasonClaimReward> onSuccess,
                           ErrorCallback onError);
void API_SeasonClaimMission(const request::SeasonClaimMission& claim, Success<answer::SeasonClaimMission> onSuccess,
                            ErrorCallback onError);
void API_ReputationClaimReward(const request::ReputationClaimReward& claim,
                               Success<answer::ReputationClaimReward> onSuccess, ErrorCallback onError);
// Shares both its request and its answer type with API_ClaimLicenseMission. The compiler cannot
// tell the two apart, so the function name alone decides whether a level or a mission is claimed.
void API_ClaimLicenseLevel(const request::LicenseClaim& claim, Success<answer::LicenseClaim> onSuccess,
                           ErrorCallback onError);
void API_ClaimLicenseMission(const request::LicenseClaim& claim, Success<answer::LicenseClaim> onSuccess,
                             ErrorCallback onError);
void API_ClaimCareerReward(const request::CareerRewardClaim& claim, Success<answer::CareerRewardClaim> onSuccess,
                           ErrorCallback onError);
void API_GetLoyaltyTrackData(Success<answer::LoyaltyTrackData> onSuccess, ErrorCallback onError);
// Takes no reward id, so the caller cannot choose which reward is claimed and should show what the
// answer reports.
void API_ClaimLoyaltyTrackReward(Success<answer::LoyaltyTrackRewardClaim> onSuccess, ErrorCallback onError);

// Teams.
void API_GetTeamsTrack(Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError,
                       std::string debugIdentifier = {});
// Joining, creating and leaving a team answer with the same TeamsTrackWrapper as
// API_GetTeamsTrack, so one handler can take in the team state after any of them.
void API_JoinTeam(int64_t teamId, const std::string& name, Success<answer::TeamsTrackWrapper> onSuccess,
                  ErrorCallback onError, std::string debugIdentifier = {});
// Name comes before description; both are strings, so swapping them still compiles.
void API_CreateTeam(const std::string& name, const std::string& description, const request::DataTeamIcon& icon,
                    Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError,
                    std::string debugIdentifier = {});
void API_SearchTeams(const std::string& searchTerms, Success<answer::AvailableTeams> onSuccess, ErrorCallback onError,
                     std::string debugIdentifier = {});
void API_LeaveTeam(Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError,
                   std::string debugIdentifier = {});
void API_GetTeamLeaderboards(Success<answer::TeamsLeaderboard> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier = {});
void API_GetTeamOverview(int32_t teamId, Success<answer::TeamOverview> onSuccess, ErrorCallback onError);
void API_GetTeamBoardLootbox(const request::TeamBoardLootboxClaim& claim,
                             Success<answer::TeamBoardLootboxClaim> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier = {});
// Takes a list, so several rewards go into one operation: three ids give one request and one
// answer, not three.
void API_ClaimMissionRewards(const std::vector<std::string>& missionRewardIds,
                             Success<answer::TeamMissionRewardsClaim> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier = {});
// Takes the same three values in the same order as API_CreateTeam but answers with a
// TeamContentAction, so a handler written for the team track cannot be reused here.
void API_EditTeamProfile(const std::string& name, const std::string& description, const request::DataTeamIcon& icon,
                         Success<answer::TeamContentAction> onSuccess, ErrorCallback onError,
                         std::string debugIdentifier = {});
// The new role is stated outright, not as a number of steps down. The signature matches
// API_PromoteTeamMember exactly, so the caller must compare the member's present role with
// targetRole and pick the right function.
void API_DemoteTeamMember(int32_t memberId, MemberRole targetRole, Success<answer::TeamMemberAction> onSuccess,
                          ErrorCallback onError, std::string debugIdentifier = {});
void API_PromoteTeamMember(int32_t memberId, MemberRole targetRole, Success<answer::TeamMemberAction> onSuccess,
                           ErrorCallback onError, std::string debugIdentifier = {});
// Reports through the same answer type as the promote and demote calls, so one handler can cover
// all three member actions.
void API_KickTeamMember(int32_t memberId, Success<answer::TeamMemberAction> onSuccess, ErrorCallback onError,
                        std::string debugIdentifier = {});
// The season is named explicitly, so the claim stays tied to that season even if another has begun
// by the time it is sent.
void API_ClaimTeamsSeasonEnd(int32_t seasonNumber, Success<answer::TeamsSeasonEndClaim> onSuccess,
                             ErrorCallback onError, std::string debugIdentifier = {});
void API_MultiplyTeamMissionProgress(Success<answer::TeamMultiplyProgress> onSuccess, ErrorCallback onError,
                                     std::string debugIdentifier = {});

// Shop.
void API_GetShopData(Success<answer::ShopData> onSuccess, ErrorCallback onError, std::string debugIdentifier = {});
// Works on one section, and its answer is a ShopRefresh, not the ShopData that API_GetShopData
// delivers, so the two need separate handlers.
void API_RefreshShop(const std::string& sectionId, Success<answer::ShopRefresh> onSuccess, ErrorCallback onError);
// The one operation here that takes its item source from the caller; the others pick it
// themselves. Pass the source that fits the place the purchase was made from.
void API_ShopPurchase(const request::ShopPurchase& purchase, ItemSource source, Success<answer::ShopPurchase> onSuccess,
                      ErrorCallback onError, std::string debugIdentifier = {});

// Events.
int32_t API_RegisterEvent(const request::EventRegistered& registration, Success<answer::EventRegistered> onSuccess,
                          ErrorCallback onError);
void API_EventClaimReward(const request::EventClaimReward& claim, Success<answer::EventClaimReward> onSuccess,
                          ErrorCallback onError);
// Both ids are strings, the event first and then the board; reversed arguments compile and ask for
// the wrong board.
void API_EventLeaderboard(const std::string& eventId, const std::string& boardId,
                          Success<answer::EventLeaderboard> onSuccess, ErrorCallback onError);
void API_EventGet(Success<answer::GetEvents> onSuccess, ErrorCallback onError);
void API_EventPurchaseTicket(const std::string& eventId, Success<answer::EventPurchaseTicket> onSuccess,
                             ErrorCallback onError);
// The key tells apart purchases within one event, so the event id alone is not enough to identify
// what is bought.
void API_EventPurchaseLimit(const std::string& eventId, const std::string& key,
                            Success<answer::EventPurchaseCustom> onSuccess, ErrorCallback onError);
void API_ClaimPhase(const std::string& eventId, const std::string& phaseId, Success<answer::EventClaimPhase> onSuccess,
                    ErrorCallback onError);
void API_PurchaseEventResource(const std::string& eventId, const ResourceValue& purchase,
                               Success<answer::EventPurchaseRewardTrack> onSuccess, ErrorCallback onError);

// Mini-game.
void API_ZelvaStart(const request::ZelvaStart& start, Success<answer::ZelvaStart> onSuccess, ErrorCallback onError);
// Answers with a ZelvaState, while start, retry, claim and give-up each have an answer type named
// after the call.
void API_ZelvaSubmit(const request::ZelvaSubmit& submit, Success<answer::ZelvaState> onSuccess, ErrorCallback onError);
void API_ZelvaRetry(const request::ZelvaRetry& retry, Success<answer::ZelvaRetry> onSuccess, ErrorCallback onError);
// Like API_ZelvaGiveUp, this takes nothing but callbacks, so the caller cannot name a run. Their
// differing answer types keep a typed handler for one from being passed to the other.
void API_ZelvaClaim(Success<answer::ZelvaClaim> onSuccess, ErrorCallback onError);
void API_ZelvaGiveUp(Success<answer::ZelvaGiveUp> onSuccess, ErrorCallback onError);

// Downloads. Stored copies live in groups of their own ("download." or "image." + the given name), so no
// server-given name can reach another group; a fetch answered from its stored copy sends nothing.
int32_t API_FetchGhostDataFromURL(Priority priority, const std::string& url, Success<std::string> onSuccess,
                                  ErrorCallback onError);
// The storageTag names the stored copy: a tag of "banner" belongs to the group "image.banner". Use
// distinct tags for images that must be kept apart. The string holds raw image data that may
// contain zero bytes, so read it by its size, not as a C string.
void API_FetchImageFromURL(const std::string& url, const std::string& storageTag, Success<std::string> onSuccess,
                           ErrorCallback onError);
// A document by its address, at Critical priority, its bytes as text; checked against its checksum when asked.
int32_t API_FetchDataFromURL(const AssetUrl& url, bool needsAccessToken, Success<std::string> onSuccess,
                             bool validateChecksum);
// The stored-copy group of a downloaded document.
std::string DownloadGroup(const std::string& identifier);

// The identity service, at its own addresses.
void API_PostIdrunPolicyRequest(const std::string& fullUrl, Success<std::string> onSuccess, ErrorCallback onError);
// The identity service calls take a complete address because they do not go to the game server's
// own paths. This one parses the reply into a record, while the policy request hands it over as a
// plain string.
void API_PostIdrunRefresh(const std::string& fullUrl, const request::IdrunRefreshRequest& refresh,
                          Success<answer::IdrunRefreshResponse> onSuccess, ErrorCallback onError);
// Has the same request and answer types as API_PostIdrunInvalidate, but valid reads the other way
// round: false is the wanted result there and means a token that did not pass here. Check the
// field in onSuccess, since an answer that arrives is not yet a valid token.
void API_PostIdrunValidate(const std::string& fullUrl, const request::IdrunAccessTokenRequest& validate,
                           Success<answer::IdrunValidateTokenResponse> onSuccess, ErrorCallback onError);
// Answers valid false when the session was ended.
void API_PostIdrunInvalidate(const std::string& fullUrl, const request::IdrunAccessTokenRequest& invalidate,
                             Success<answer::IdrunValidateTokenResponse> onSuccess, ErrorCallback onError);

}  // namespace ServerAPI

}  // namespace dravik
