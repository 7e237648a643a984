/*
 * Turns game actions into queued server requests. A typical function converts its request struct
 * to wire form and passes it to Send with a path, a priority, an item source and the caller's
 * callbacks; Send looks the path up in the call catalogue and hands the call to the connection
 * manager, which answers later through those callbacks. Failures follow the descriptors from
 * DefaultErrorHandlers, whose repairs and actions reach back to the login and connection managers.
 * Downloads and identity-service calls build their ApiCall by hand, because their URLs arrive
 * complete. Without a connection manager nothing is queued and neither callback runs.
 */
#include "online/server_api.h"

#include <algorithm>

#include "data/enums/enum_text.h"
#include "engine/core/errors.h"
#include "online/login_manager.h"
#include "toolbox/settings/settings.h"

namespace dravik {

namespace {

// Null when no connection manager exists, so callers test the result. The raw pointer serves the
// current call; code that runs later, such as a popup button, captures the Ref from
// ConnectionManager::Instance() and tests it again.
ConnectionManager* Manager() {
  auto manager = ConnectionManager::Instance();
  return manager.Get();
}

// The reconnect repair of 401 and 561: forget the session and the cache; the resent call logs in again.
void ForceReconnect() {
  // Reset also stops a login that is under way. API_Signup and API_Login, themselves steps of a
  // login, therefore go out without the 401 entry that leads here.
  if (auto login = LoginManager::Instance()) login->Reset();
  if (auto* m = Manager()) m->ClearCache();
}

// 563: the caller hears of it and the player is told an update comes soon. A Critical call without an
// error callback (login, race results) must not be lost: it stays queued, and the notice's button leads
// to the retry-or-restart choice.
void UpdateSoon(const std::shared_ptr<WebRequest>& request, const ManagedError& error) {
  auto self = ConnectionManager::Instance();
  if (!self) return;
  // Both conditions count. A race result (Critical, no error callback) is kept; a shop purchase
  // (Major) is given up, and so is a Critical call that has an error callback to report to.
  bool keep = request->GetPriority() == Priority::Critical && !request->HasErrorCallback();
  if (!keep) {
    // Removal comes before the report, so the error callback runs just when this call took the
    // request off the queue. If the request had already left it, no notice is shown either.
    if (!self->RemoveRequest(request->Id())) return;
    // The default descriptor of 563 has an empty tag, so the caller receives the code without a
    // text; the message for the player comes from the notice below.
    request->OnError(error.Code(), error.Tag());
    self->ShowNotice("NETWORK_ERROR_TITLE_UPDATE_SOON", "NETWORK_ERROR_UPDATE_SOON", "GENERAL_CONTINUE", {}, false);
    return;
  }
  // The id is looked up again when the button is pressed, since the request may have ended while
  // the notice was open. The captured shared_ptr keeps the request object alive until then.
  int32_t id = request->Id();
  bool shown = self->ShowNotice(
      "NETWORK_ERROR_TITLE_UPDATE_SOON", "NETWORK_ERROR_UPDATE_SOON", "GENERAL_CONTINUE",
      [self, request, id] {
        if (self && self->IsQueued(id)) self->ShowRetryOrRestart(request, error_code::HEADER_UPDATE_SOON);
      },
      false);
  // Without popups there is no one to ask: the call ends, and a login waiting for it ends too.
  if (!shown) self->RemoveRequest(id);
}

// 562: nothing more is sent in this run; the notice stays and leads to the store page.
void ForceUpdate(const std::shared_ptr<WebRequest>& request, const ManagedError&) {
  auto* m = Manager();
  if (!m) return;
  m->SetPaused(true);
  // The busy indicator counts holds, so this gives one back rather than forcing the indicator off.
  if (auto* h = m->Host()) h->SetBusyHold(false);
  // The button may be pressed long after this function has returned, so the lambda holds a Ref and
  // tests both it and the host again. The final true is keepOpen: the notice survives the press,
  // and pressing again reopens the store page.
  auto self = ConnectionManager::Instance();
  m->ShowNotice(
      "NETWORK_ERROR_TITLE_UPDATE", "NETWORK_ERROR_UPDATE_REQUIRED", "GENERAL_CONTINUE",
      [self] {
        if (self && self->Host()) self->Host()->OpenStorePage();
      },
      true);
  (void)request;  // stays queued and unsent: the queue is paused for the rest of the run
}

// Queues a catalogue call and returns its request id, or -1 without a manager. T is the type the
// answer is parsed into and must match what the path returns, as nothing here checks the pair. A
// path that is not in the catalogue makes GetCall throw before anything is queued.
template <class T>
int32_t Send(std::string_view path, Priority priority, ItemSource source, api::WireRequest params, Success<T> onSuccess,
             ErrorCallback onError, ManagedErrors errors, std::string debugIdentifier = {}, bool head = false) {
  auto* m = Manager();
  if (!m) return -1;
  return m->EnqueueWebRequest<T>(priority, source, ServerAPI::GetCall(path), std::move(params), std::move(errors),
                                 std::move(onSuccess), std::move(onError), std::move(debugIdentifier), head);
}

// Six arguments select this overload, because errors has no default value above. It supplies the
// full default table; a caller that needs its own descriptors, a debug identifier or the head flag
// must use the longer form and pass the table itself.
template <class T>
int32_t Send(std::string_view path, Priority priority, ItemSource source, api::WireRequest params, Success<T> onSuccess,
             ErrorCallback onError) {
  return Send<T>(path, priority, source, std::move(params), std::move(onSuccess), std::move(onError),
                 DefaultErrorHandlers());
}

using namespace api::endpoint;
using enum Priority;
using I = ItemSource;

}  // namespace

// Each descriptor lists a code, whether it is retried automatically, a text tag, and optionally a
// repair step and a replacement action. Codes missing from the result, such as 403 or the custom
// 660 and 661, are handled as ManagedError::Unknown(), which retries; a caller that needs another
// outcome appends its own descriptor.
ManagedErrors DefaultErrorHandlers(const std::vector<int>& ignoredCodes) {
  using namespace error_code;
  ManagedErrors all;
  all.emplace_back(NETWORK_ERROR, true, "NETWORK_ERROR_NO_CONNECTION");
  // No automatic retry, since resending with the rejected session would meet the same answer. The
  // repair forgets that session first, and the resend then works with a new one.
  all.emplace_back(UNAUTHORIZED, false, "NETWORK_ERROR_UNAUTHORIZED", ForceReconnect);
  all.emplace_back(BAD_REQUEST, false, "NETWORK_ERROR_BAD_REQUEST");
  all.emplace_back(BAD_GATEWAY, false, "NETWORK_ERROR_BAD_GATEWAY");
  all.emplace_back(NOT_FOUND, false, "NETWORK_ERROR_NOT_FOUND");
  all.emplace_back(INTERNAL_SERVER_ERROR, true, "NETWORK_ERROR_INTERNAL_ERROR");
  all.emplace_back(PARSING_FAILED, false, "NETWORK_ERROR_PARSING_FAILED");
  // The empty Solver fills the fourth argument so that ForceUpdate lands in the fifth. Passed one
  // place earlier it would be taken for a repair step, after which the call is resent. The same
  // holds for 563 below.
  all.emplace_back(HEADER_UPDATE_REQUIRED, false, "", ManagedError::Solver{}, ForceUpdate);
  all.emplace_back(HEADER_UPDATE_SOON, false, "", ManagedError::Solver{}, UpdateSoon);
  all.emplace_back(TOKEN_EXPIRED, false, "NETWORK_ERROR_TOKEN_EXPIRED", ForceReconnect);
  // This code has an entry of its own so that it does not fall to Unknown(), which would retry it;
  // the empty tag leaves no text to show.
  all.emplace_back(HEADER_IGNORED, false, "");
  all.emplace_back(HEADER_NOT_AVAILABLE, false, "NETWORK_ERROR_NOT_AVAILABLE");
  all.emplace_back(HEADER_NOT_ALLOWED, false, "NETWORK_ERROR_NOT_ALLOWED");
  all.emplace_back(CHECKSUM_MISMATCH, false, "NETWORK_ERROR_DATA_CORRUPTED");
  all.emplace_back(HEADER_MISSING, true, "NETWORK_ERROR_HEADER_MISSING");
  // Matches by code: DefaultErrorHandlers({401}) returns 14 of the 15 descriptors. Codes that are
  // not in the table are passed over silently. A caller that appends its own descriptor for a
  // listed code should name it here, or the table holds two for the same code.
  std::erase_if(all, [&](const ManagedError& e) {
    return std::find(ignoredCodes.begin(), ignoredCodes.end(), e.Code()) != ignoredCodes.end();
  });
  return all;
}

namespace ServerAPI {

// Returns a fresh ApiCall by value, so a caller can change its copy, as API_GetIdentityIgnoreCache
// does, without touching the catalogue. An unregistered path is a programming error and throws, in
// contrast to UsesMockData, which answers false.
ApiCall GetCall(std::string_view path) {
  auto* info = api::FindCall(path);
  if (!info) throw EngineError("no call is registered for " + std::string(path));
  return ApiCall::FromCatalogue(*info);
}

// The order of the tests matters: outside development builds the answer is false whatever the
// other switches say, and forced offline mode then covers every path, even one the catalogue does
// not know. After that the call's own catalogue flag decides.
bool UsesMockData(std::string_view endPoint) {
  auto* m = Manager();
  if (!m || !m->Settings().development) return false;
  if (m->ForceOffline()) return true;
  auto* info = api::FindCall(endPoint);
  return info && ApiCall::FromCatalogue(*info).useMockData;
}

// --- Account and profile ---

int32_t API_Signup(Priority priority, Success<answer::Signup> onSuccess, ErrorCallback onError) {
  // The 401 entry is left out because its repair resets the login manager and would stop the login
  // this signup belongs to. A 401 is then treated like any code without a descriptor. The final
  // true is the head flag, which login passes as well.
  return Send<answer::Signup>(SIGNUP, priority, I::Undefined, api::ToWire(request::Signup{}), std::move(onSuccess),
                              std::move(onError), DefaultErrorHandlers({error_code::UNAUTHORIZED}), "signup", true);
}

int32_t API_Login(Priority priority, const request::Login& login, Success<answer::Login> onSuccess,
                  ErrorCallback onError) {
  // Leaves out the 401 repair for the same reason as signup: it would reset the login that is
  // waiting for this answer.
  return Send<answer::Login>(LOGIN, priority, I::Undefined, api::ToWire(login), std::move(onSuccess),
                             std::move(onError), DefaultErrorHandlers({error_code::UNAUTHORIZED}), "login", true);
}

// The item source is Undefined and the wire request empty; the server has to tell the player from
// the session, as no id is sent.
int32_t API_GetIdentity(Priority priority, Success<PlayerIdentity> onSuccess, ErrorCallback onError,
                        std::string debugIdentifier) {
  return Send<PlayerIdentity>(IDENTITY_GET, priority, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                              DefaultErrorHandlers(), std::move(debugIdentifier));
}

int32_t API_GetIdentityIgnoreCache(Priority priority, Success<PlayerIdentity> onSuccess, ErrorCallback onError,
                                   std::string debugIdentifier) {
  auto* m = Manager();
  if (!m) return -1;
  // The catalogue entry is copied and changed here, so ordinary identity reads keep their cache
  // setting. Because Send looks the call up by path and offers no way to alter it, this function
  // queues the request itself.
  auto call = GetCall(IDENTITY_GET);
  call.ignoreCache = true;
  return m->EnqueueWebRequest<PlayerIdentity>(priority, I::Undefined, std::move(call), {}, DefaultErrorHandlers(),
                                              std::move(onSuccess), std::move(onError), std::move(debugIdentifier));
}

void API_UpdateIdentity(const request::UpdateIdentity& update, Success<PlayerIdentity> onSuccess,
                        ErrorCallback onError) {
  Send<PlayerIdentity>(IDENTITY_UPDATE, Major, I::Undefined, api::ToWire(update), std::move(onSuccess),
                       std::move(onError));
}

void API_UpdateName(Priority priority, const request::UpdateIdentity& update, Success<PlayerIdentity> onSuccess,
                    ErrorCallback onError) {
  // Names can be refused with 660 (duplicate) or 661 (invalid), which the default table lacks.
  // Without these two entries the refusal would count as unknown and be retried with the same
  // name; with them the player gets a matching text. Other identity changes go through
  // API_UpdateIdentity to the same path.
  auto errors = DefaultErrorHandlers();
  errors.emplace_back(error_code::HEADER_CUSTOM_DUPLICATE, false, "NETWORK_ERROR_CUSTOM_DUPLICATE_NAME");
  errors.emplace_back(error_code::HEADER_CUSTOM_INVALID, false, "NETWORK_ERROR_CUSTOM_INVALID_NAME");
  Send<PlayerIdentity>(IDENTITY_UPDATE, priority, I::Undefined, api::ToWire(update), std::move(onSuccess),
                       std::move(onError), std::move(errors), "profile_update_name");
}

// There is no request argument: the update to send is the one the connection manager holds for
// this answer and request type pair. No error callback can be given, and without a manager
// onSuccess is not called.
void API_FlushIdentityUpdate(Success<PlayerIdentity> onSuccess) {
  if (auto* m = Manager())
    m->FlushDeferredRequest<PlayerIdentity, request::UpdateIdentity>(GetCall(IDENTITY_UPDATE), std::move(onSuccess));
}

void API_GetPlayerCard(const std::string& publicId, Success<answer::PlayerCardData> onSuccess, ErrorCallback onError) {
  Send<answer::PlayerCardData>(PLAYER_CARD, Minor, I::Undefined, api::ToWire(request::PlayerCardData{publicId}),
                               std::move(onSuccess), std::move(onError));
}

void API_GDPRRequestDeleteData(const Callback<>& onSuccess, ErrorCallback onError) {
  // The caller's callback takes no argument while the request delivers an Empty answer, so a small
  // adapter drops it. The adapter is given the owner of the original callback, which keeps it
  // bound to the same object.
  Success<answer::Empty> ok(onSuccess.Owner(), [onSuccess](const answer::Empty&) { onSuccess(); });
  Send<answer::Empty>(GDPR_DELETE_DATA, Major, I::Undefined, {}, std::move(ok), std::move(onError));
}

void API_GetMessages(Success<answer::GetPlayerMessages> onSuccess, ErrorCallback onError) {
  Send<answer::GetPlayerMessages>(PLAYER_MESSAGES, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError));
}

// --- First-time flow ---

void API_MoveToFtueState(const request::FtueUpdateState& update, Success<answer::FtueUpdateState> onSuccess) {
  // The local state is written before the request is queued, so it can be ahead of the server
  // until the answer arrives.
  Settings::SetFtueStateName(EnumText(update.ftueState));
  if (auto* m = Manager(); m && m->Sink()) m->Sink()->FtueProgress(json::EnumToString(update.ftueState));
  // Critical with no error callback: this is the combination UpdateSoon keeps in the queue, so a
  // 563 does not lose the step. Callers cannot learn of a failure, as the signature offers no
  // callback for it.
  Send<answer::FtueUpdateState>(FTUE_UPDATE_STATE, Critical, I::FTUE, api::ToWire(update), std::move(onSuccess), {});
}

// Sends no state of its own and, unlike API_MoveToFtueState, changes no local setting. It too is
// Critical without an error callback.
void API_ValidateFtue(Success<answer::FtueUpdateState> onSuccess) {
  Send<answer::FtueUpdateState>(FTUE_VALIDATE, Critical, I::FTUE, {}, std::move(onSuccess), {});
}

// Merges the new tutorials into the stored list and sends the whole list, not just the additions.
// With A stored and {A, B, B} passed in, both the settings and the request hold A, B: the search
// runs against the growing list, so repeats within the argument are dropped too.
void API_MarkFeatureTutorialShown(const std::vector<FeatureTutorial>& tutorials) {
  auto shown = ParseEnumArray<FeatureTutorial>(Settings::ShownTutorialNames());
  for (auto t : tutorials)
    if (std::find(shown.begin(), shown.end(), t) == shown.end()) shown.push_back(t);
  // Saved before sending, and the request has no callbacks. If it fails, the names are still in
  // the settings, and the next call sends them again along with its own.
  Settings::SetShownTutorialNames(EnumToStringArray(shown));
  Send<answer::MarkFeatureTutorial>(FTUE_FEATURE_TUTORIAL, Minor, I::Undefined,
                                    api::ToWire(request::MarkFeatureTutorial{shown}), {}, {});
}

void DevAPI_SkipFtue(const request::FtueSkip& skip, Success<answer::FtueUpdateState> onSuccess, ErrorCallback onError) {
  // finalState is optional; when it is absent the stored state stays as it is and the request
  // alone carries the skip.
  if (skip.finalState) Settings::SetFtueStateName(*skip.finalState);
  Send<answer::FtueUpdateState>(FTUE_SKIP, Major, I::FTUE, api::ToWire(skip), std::move(onSuccess), std::move(onError));
}

// --- Cars ---

void API_PurchaseFuel(const request::FuelPurchase& purchase, Success<answer::FuelPurchase> onSuccess,
                      ErrorCallback onError) {
  // The item source travels with the request and labels the changes in holdings reported to
  // analytics. Calls that grant or spend something pass a specific value where one exists; the
  // others pass Undefined.
  Send<answer::FuelPurchase>(FUEL_PURCHASE, Major, I::NoFuel, api::ToWire(purchase), std::move(onSuccess),
                             std::move(onError));
}

// Works like API_FlushIdentityUpdate, for the car modifications the connection manager has held
// back. The two template arguments must be the same pair under which the changes were deferred.
void API_FlushCarModifications(Success<answer::CarModifications> onSuccess) {
  if (auto* m = Manager())
    m->FlushDeferredRequest<answer::CarModifications, request::CarModifications>(GetCall(CAR_MODIFICATIONS),
                                                                                 std::move(onSuccess));
}

// The default table is spelled out because the debug identifier comes after it in Send's parameter
// list. Many of the season, team and shop calls below do the same for that reason.
void API_UnlockCar(const std::string& carId, Success<answer::UnlockCar> onSuccess, ErrorCallback onError,
                   std::string debugIdentifier) {
  Send<answer::UnlockCar>(UNLOCK_CAR, Major, I::Undefined, api::ToWire(request::UnlockCar{carId}), std::move(onSuccess),
                          std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_ClaimCarRankingReward(const request::ClaimCarRankingReward& claim,
                               Success<answer::ClaimCarRankingReward> onSuccess, ErrorCallback onError) {
  Send<answer::ClaimCarRankingReward>(CAR_RANKING_CLAIM, Major, I::Undefined, api::ToWire(claim), std::move(onSuccess),
                                      std::move(onError));
}

void API_LevelUpMentor(const request::LevelUpMentor& levelUp, Success<answer::LevelUpMentor> onSuccess,
                       ErrorCallback onError) {
  Send<answer::LevelUpMentor>(LEVELUP_MENTOR, Major, I::Undefined, api::ToWire(levelUp), std::move(onSuccess),
                              std::move(onError));
}

// --- Races ---

int32_t API_GetMatchmakingParams(const request::MatchmakingParams& params, Success<answer::MatchmakingParams> onSuccess,
                                 ErrorCallback onError) {
  // The returned id names the queued request, and the connection manager can look it up or remove
  // it by that id. It is -1 when there was no manager and nothing was queued.
  return Send<answer::MatchmakingParams>(RACE_MATCHMAKE, Major, I::Undefined, api::ToWire(params), std::move(onSuccess),
                                         std::move(onError));
}

// The caller chooses the priority, so the same query can serve a race about to start as well as a
// fetch ahead of time.
int32_t API_GetRaceGhosts(Priority priority, const request::GhostQuery& query, Success<answer::GhostQuery> onSuccess,
                          ErrorCallback onError) {
  return Send<answer::GhostQuery>(RACE_GHOST_FIND, priority, I::Undefined, api::ToWire(query), std::move(onSuccess),
                                  std::move(onError));
}

void API_PostRaceStart(const request::RaceStart& start, Success<answer::RaceStart> onSuccess, ErrorCallback onError) {
  Send<answer::RaceStart>(RACE_START, Major, I::Undefined, api::ToWire(start), std::move(onSuccess),
                          std::move(onError));
}

// Takes no error callback on purpose of delivery: together with Critical priority this keeps the
// result queued when a 563 arrives, instead of dropping it. Adding a callback or lowering the
// priority would change that.
void API_PostRaceResults(const request::RaceResult& result, Success<answer::RaceResult> onSuccess) {
  Send<answer::RaceResult>(RACE_RESULT, Critical, I::RaceResults, api::ToWire(result), std::move(onSuccess), {});
}

// The request is empty and names no race, so the call depends on what the server holds at that
// moment. It should follow the result it belongs to.
void API_DoubleRaceRewards(Success<answer::RaceDouble> onSuccess, ErrorCallback onError) {
  Send<answer::RaceDouble>(RACE_DOUBLE, Major, I::DoubleRaceRewards, {}, std::move(onSuccess), std::move(onError));
}

// --- Progress ---

void API_ClaimLeague(Success<answer::LeagueClaim> onSuccess) {
  // Critical and without an error callback, like the race result, so a 563 leaves the claim in the
  // queue.
  Send<answer::LeagueClaim>(LEAGUE_CLAIM, Critical, I::League, {}, std::move(onSuccess), {});
}

void API_GetLeaderboard(Success<answer::LeagueLeaderboard> onSuccess, ErrorCallback onError) {
  Send<answer::LeagueLeaderboard>(LEAGUE_LEADERBOARD, Minor, I::Undefined, {}, std::move(onSuccess),
                                  std::move(onError));
}

void API_GetSeasonState(Success<answer::SeasonWrapper> onSuccess, ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::SeasonWrapper>(SEASON_STATE, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                              DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_SeasonClaimReward(const request::SeasonClaimReward& claim, Success<answer::SeasonClaimReward> onSuccess,
                           ErrorCallback onError) {
  Send<answer::SeasonClaimReward>(SEASON_CLAIM_REWARD, Major, I::SeasonRewardClaim, api::ToWire(claim),
                                  std::move(onSuccess), std::move(onError));
}

void API_SeasonClaimMission(const request::SeasonClaimMission& claim, Success<answer::SeasonClaimMission> onSuccess,
                            ErrorCallback onError) {
  Send<answer::SeasonClaimMission>(SEASON_CLAIM_MISSION, Major, I::SeasonMissionClaim, api::ToWire(claim),
                                   std::move(onSuccess), std::move(onError));
}

void API_ReputationClaimReward(const request::ReputationClaimReward& claim,
                               Success<answer::ReputationClaimReward> onSuccess, ErrorCallback onError) {
  Send<answer::ReputationClaimReward>(REPUTATION_CLAIM_REWARD, Major, I::ReputationClaim, api::ToWire(claim),
                                      std::move(onSuccess), std::move(onError));
}

// Shares its request, answer and item source with API_ClaimLicenseMission; the path alone decides
// whether a level or a mission is claimed. Fields added to LicenseClaim therefore reach both.
void API_ClaimLicenseLevel(const request::LicenseClaim& claim, Success<answer::LicenseClaim> onSuccess,
                           ErrorCallback onError) {
  Send<answer::LicenseClaim>(LICENSE_CLAIM_LEVEL, Major, I::License, api::ToWire(claim), std::move(onSuccess),
                             std::move(onError));
}

void API_ClaimLicenseMission(const request::LicenseClaim& claim, Success<answer::LicenseClaim> onSuccess,
                             ErrorCallback onError) {
  Send<answer::LicenseClaim>(LICENSE_CLAIM_MISSION, Major, I::License, api::ToWire(claim), std::move(onSuccess),
                             std::move(onError));
}

void API_ClaimCareerReward(const request::CareerRewardClaim& claim, Success<answer::CareerRewardClaim> onSuccess,
                           ErrorCallback onError) {
  Send<answer::CareerRewardClaim>(CAREER_REWARD_CLAIM, Major, I::Career, api::ToWire(claim), std::move(onSuccess),
                                  std::move(onError));
}

void API_GetLoyaltyTrackData(Success<answer::LoyaltyTrackData> onSuccess, ErrorCallback onError) {
  Send<answer::LoyaltyTrackData>(LOYALTY_TRACK, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError));
}

// Sends no parameters, so the caller cannot pick a reward; the choice is the server's.
void API_ClaimLoyaltyTrackReward(Success<answer::LoyaltyTrackRewardClaim> onSuccess, ErrorCallback onError) {
  Send<answer::LoyaltyTrackRewardClaim>(LOYALTY_TRACK_REWARD_CLAIM, Major, I::LoyaltyTrack, {}, std::move(onSuccess),
                                        std::move(onError));
}

// --- Teams ---

void API_GetTeamsTrack(Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError,
                       std::string debugIdentifier) {
  Send<answer::TeamsTrackWrapper>(TEAMS_TRACK, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                                  DefaultErrorHandlers(), std::move(debugIdentifier));
}

// Answers with the same wrapper type as API_GetTeamsTrack, as creating and leaving a team do. One
// handler can thus show the player's team state after any of the four.
void API_JoinTeam(int64_t teamId, const std::string& name, Success<answer::TeamsTrackWrapper> onSuccess,
                  ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamsTrackWrapper>(TEAMS_JOIN, Major, I::Undefined, api::ToWire(request::JoinTeam{teamId, name}),
                                  std::move(onSuccess), std::move(onError), DefaultErrorHandlers(),
                                  std::move(debugIdentifier));
}

// The name, description and icon go out in the order of the request's fields. Both texts are
// strings, so swapping them here would still compile.
void API_CreateTeam(const std::string& name, const std::string& description, const request::DataTeamIcon& icon,
                    Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamsTrackWrapper>(TEAMS_CREATE, Major, I::Undefined,
                                  api::ToWire(request::CreateTeam{name, description, icon}), std::move(onSuccess),
                                  std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// The terms are passed on as typed: an empty string is not caught here and goes to the server like
// any other.
void API_SearchTeams(const std::string& searchTerms, Success<answer::AvailableTeams> onSuccess, ErrorCallback onError,
                     std::string debugIdentifier) {
  Send<answer::AvailableTeams>(TEAMS_SEARCH, Major, I::Undefined, api::ToWire(request::AvailableTeams{searchTerms}),
                               std::move(onSuccess), std::move(onError), DefaultErrorHandlers(),
                               std::move(debugIdentifier));
}

void API_LeaveTeam(Success<answer::TeamsTrackWrapper> onSuccess, ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamsTrackWrapper>(TEAMS_LEAVE, Major, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                                  DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_GetTeamLeaderboards(Success<answer::TeamsLeaderboard> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier) {
  Send<answer::TeamsLeaderboard>(TEAMS_LEADERBOARD, Major, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                                 DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_GetTeamOverview(int32_t teamId, Success<answer::TeamOverview> onSuccess, ErrorCallback onError) {
  Send<answer::TeamOverview>(TEAMS_OVERVIEW, Major, I::Undefined, api::ToWire(request::TeamOverview{teamId}),
                             std::move(onSuccess), std::move(onError));
}

void API_GetTeamBoardLootbox(const request::TeamBoardLootboxClaim& claim,
                             Success<answer::TeamBoardLootboxClaim> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier) {
  Send<answer::TeamBoardLootboxClaim>(TEAMS_LOOTBOX_CLAIM, Major, I::TeamsLootBox, api::ToWire(claim),
                                      std::move(onSuccess), std::move(onError), DefaultErrorHandlers(),
                                      std::move(debugIdentifier));
}

// All the ids go out in one request and share one answer. An empty list is not filtered out, so a
// caller with nothing to claim still causes a request.
void API_ClaimMissionRewards(const std::vector<std::string>& missionRewardIds,
                             Success<answer::TeamMissionRewardsClaim> onSuccess, ErrorCallback onError,
                             std::string debugIdentifier) {
  Send<answer::TeamMissionRewardsClaim>(
      TEAMS_MISSION_REWARDS, Major, I::TeamMission, api::ToWire(request::TeamMissionRewardsClaim{missionRewardIds}),
      std::move(onSuccess), std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// Reuses the CreateTeam request, so the three fields are sent together and an unchanged one has to
// be passed again with its present value. The request holds no team id, and the answer is an
// action result, not the team track.
void API_EditTeamProfile(const std::string& name, const std::string& description, const request::DataTeamIcon& icon,
                         Success<answer::TeamContentAction> onSuccess, ErrorCallback onError,
                         std::string debugIdentifier) {
  Send<answer::TeamContentAction>(TEAMS_EDIT, Major, I::Undefined,
                                  api::ToWire(request::CreateTeam{name, description, icon}), std::move(onSuccess),
                                  std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// targetRole is the role the member should end up with, not a number of steps down. The request is
// built exactly as for a promotion, and nothing here checks that the role is really lower; the
// path carries the direction.
void API_DemoteTeamMember(int32_t memberId, MemberRole targetRole, Success<answer::TeamMemberAction> onSuccess,
                          ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamMemberAction>(TEAMS_DEMOTE, Major, I::Undefined,
                                 api::ToWire(request::ManageMemberRole{memberId, targetRole}), std::move(onSuccess),
                                 std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// The counterpart of API_DemoteTeamMember: same request and answer, different path.
void API_PromoteTeamMember(int32_t memberId, MemberRole targetRole, Success<answer::TeamMemberAction> onSuccess,
                           ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamMemberAction>(TEAMS_PROMOTE, Major, I::Undefined,
                                 api::ToWire(request::ManageMemberRole{memberId, targetRole}), std::move(onSuccess),
                                 std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_KickTeamMember(int32_t memberId, Success<answer::TeamMemberAction> onSuccess, ErrorCallback onError,
                        std::string debugIdentifier) {
  Send<answer::TeamMemberAction>(TEAMS_KICK, Major, I::Undefined, api::ToWire(request::KickMember{memberId}),
                                 std::move(onSuccess), std::move(onError), DefaultErrorHandlers(),
                                 std::move(debugIdentifier));
}

// The season is named explicitly, so a claim made after a new season has begun still refers to the
// one that ended.
void API_ClaimTeamsSeasonEnd(int32_t seasonNumber, Success<answer::TeamsSeasonEndClaim> onSuccess,
                             ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::TeamsSeasonEndClaim>(TEAMS_CLAIM_SEASON, Major, I::TeamSeason,
                                    api::ToWire(request::TeamsSeasonEndClaim{seasonNumber}), std::move(onSuccess),
                                    std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_MultiplyTeamMissionProgress(Success<answer::TeamMultiplyProgress> onSuccess, ErrorCallback onError,
                                     std::string debugIdentifier) {
  Send<answer::TeamMultiplyProgress>(TEAMS_MULTIPLY_PROGRESS, Major, I::Undefined, {}, std::move(onSuccess),
                                     std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// --- Shop ---

void API_GetShopData(Success<answer::ShopData> onSuccess, ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::ShopData>(SHOP_DATA, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError),
                         DefaultErrorHandlers(), std::move(debugIdentifier));
}

void API_RefreshShop(const std::string& sectionId, Success<answer::ShopRefresh> onSuccess, ErrorCallback onError) {
  Send<answer::ShopRefresh>(SHOP_REFRESH, Major, I::Undefined, api::ToWire(request::ShopRefresh{sectionId}),
                            std::move(onSuccess), std::move(onError));
}

// The caller supplies the item source because one path serves every kind of shop purchase; with a
// fixed value, analytics could not tell the purchases apart.
void API_ShopPurchase(const request::ShopPurchase& purchase, ItemSource source, Success<answer::ShopPurchase> onSuccess,
                      ErrorCallback onError, std::string debugIdentifier) {
  Send<answer::ShopPurchase>(SHOP_PURCHASE, Major, source, api::ToWire(purchase), std::move(onSuccess),
                             std::move(onError), DefaultErrorHandlers(), std::move(debugIdentifier));
}

// --- Events ---

int32_t API_RegisterEvent(const request::EventRegistered& registration, Success<answer::EventRegistered> onSuccess,
                          ErrorCallback onError) {
  // Returns the request id, unlike the other event calls here, so a caller can follow or withdraw
  // a registration that is still queued.
  return Send<answer::EventRegistered>(EVENT_REGISTER, Major, I::Undefined, api::ToWire(registration),
                                       std::move(onSuccess), std::move(onError));
}

// Uses the item source EventRewardTrack, which API_PurchaseEventResource uses too. Analytics that
// groups by source counts claimed rewards and bought resources together.
void API_EventClaimReward(const request::EventClaimReward& claim, Success<answer::EventClaimReward> onSuccess,
                          ErrorCallback onError) {
  Send<answer::EventClaimReward>(EVENT_CLAIM_REWARD, Major, I::EventRewardTrack, api::ToWire(claim),
                                 std::move(onSuccess), std::move(onError));
}

void API_EventLeaderboard(const std::string& eventId, const std::string& boardId,
                          Success<answer::EventLeaderboard> onSuccess, ErrorCallback onError) {
  Send<answer::EventLeaderboard>(EVENT_LEADERBOARD, Minor, I::Undefined,
                                 api::ToWire(request::EventLeaderboard{eventId, boardId}), std::move(onSuccess),
                                 std::move(onError));
}

void API_EventGet(Success<answer::GetEvents> onSuccess, ErrorCallback onError) {
  Send<answer::GetEvents>(EVENT_GET, Minor, I::Undefined, {}, std::move(onSuccess), std::move(onError));
}

void API_EventPurchaseTicket(const std::string& eventId, Success<answer::EventPurchaseTicket> onSuccess,
                             ErrorCallback onError) {
  Send<answer::EventPurchaseTicket>(EVENT_PURCHASE_TICKET, Major, I::EventPurchaseTicket,
                                    api::ToWire(request::EventPurchaseTicket{eventId}), std::move(onSuccess),
                                    std::move(onError));
}

// Sent to the custom purchase path, where the key tells the server what is bought. The limit
// appears just in the item source, so another kind of custom purchase would need its own function
// or a source parameter.
void API_EventPurchaseLimit(const std::string& eventId, const std::string& key,
                            Success<answer::EventPurchaseCustom> onSuccess, ErrorCallback onError) {
  Send<answer::EventPurchaseCustom>(EVENT_PURCHASE_CUSTOM, Major, I::EventPurchaseLimit,
                                    api::ToWire(request::EventPurchaseCustom{eventId, key}), std::move(onSuccess),
                                    std::move(onError));
}

// Both ids are plain strings, so an event and a phase passed in the wrong order compile and are
// sent that way.
void API_ClaimPhase(const std::string& eventId, const std::string& phaseId, Success<answer::EventClaimPhase> onSuccess,
                    ErrorCallback onError) {
  Send<answer::EventClaimPhase>(EVENT_CLAIM_PHASE, Major, I::EventPhaseEnd,
                                api::ToWire(request::EventClaimPhase{eventId, phaseId}), std::move(onSuccess),
                                std::move(onError));
}

// The resource and its amount travel as one ResourceValue. The answer type is named after the
// reward track and differs from the request's name, so the two must be changed with care.
void API_PurchaseEventResource(const std::string& eventId, const ResourceValue& purchase,
                               Success<answer::EventPurchaseRewardTrack> onSuccess, ErrorCallback onError) {
  Send<answer::EventPurchaseRewardTrack>(EVENT_PURCHASE_EVENT_RESOURCE, Major, I::EventRewardTrack,
                                         api::ToWire(request::EventPurchaseResource{eventId, purchase}),
                                         std::move(onSuccess), std::move(onError));
}

// --- Mini-game ---

void API_ZelvaStart(const request::ZelvaStart& start, Success<answer::ZelvaStart> onSuccess, ErrorCallback onError) {
  Send<answer::ZelvaStart>(ZELVA_START, Major, I::Undefined, api::ToWire(start), std::move(onSuccess),
                           std::move(onError));
}

// The answer is the ZelvaState record, not a type named after the call as for start, retry and
// claim.
void API_ZelvaSubmit(const request::ZelvaSubmit& submit, Success<answer::ZelvaState> onSuccess, ErrorCallback onError) {
  Send<answer::ZelvaState>(ZELVA_SUBMIT, Major, I::Undefined, api::ToWire(submit), std::move(onSuccess),
                           std::move(onError));
}

void API_ZelvaRetry(const request::ZelvaRetry& retry, Success<answer::ZelvaRetry> onSuccess, ErrorCallback onError) {
  Send<answer::ZelvaRetry>(ZELVA_RETRY, Major, I::Undefined, api::ToWire(retry), std::move(onSuccess),
                           std::move(onError));
}

// Of the five Zelva calls this one alone carries the Zelva item source; the others pass Undefined.
// It sends no parameters, so the server decides from its own state what is due.
void API_ZelvaClaim(Success<answer::ZelvaClaim> onSuccess, ErrorCallback onError) {
  Send<answer::ZelvaClaim>(ZELVA_CLAIM, Major, I::Zelva, {}, std::move(onSuccess), std::move(onError));
}

void API_ZelvaGiveUp(Success<answer::ZelvaGiveUp> onSuccess, ErrorCallback onError) {
  Send<answer::ZelvaGiveUp>(ZELVA_GIVEUP, Major, I::Undefined, {}, std::move(onSuccess), std::move(onError));
}

// --- Downloads ---

std::string DownloadGroup(const std::string& identifier) { return "download." + identifier; }

// Built by hand because the URL comes from the caller and has no catalogue entry. The answer is
// delivered as raw bytes in a string. No storage group is set, unlike in the two downloads below,
// and the error tag is specific to ghosts.
int32_t API_FetchGhostDataFromURL(Priority priority, const std::string& url, Success<std::string> onSuccess,
                                  ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return -1;
  ApiCall call{.method = "GET", .uri = url, .answerName = "bytes", .errorTag = "NETWORK_ERROR_RACE_GHOST_FAILED"};
  return m->EnqueueBinaryWebRequest(priority, I::Undefined, std::move(call), DefaultErrorHandlers(),
                                    std::move(onSuccess), std::move(onError));
}

void API_FetchImageFromURL(const std::string& url, const std::string& storageTag, Success<std::string> onSuccess,
                           ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return;
  // The URL doubles as the checksum: tag "badge" is stored in group "image.badge" under its URL,
  // so a changed URL counts as new content. An image replaced behind the same URL is not noticed.
  // Callers need distinct tags for images that should be kept side by side.
  ApiCall call{.method = "GET",
               .uri = url,
               .ignoreCache = false,
               .answerName = "bytes",
               .errorTag = "NETWORK_ERROR_IMAGE_LOAD_FAILED",
               .storageGroup = "image." + storageTag,
               .storageChecksum = url};
  m->EnqueueBinaryWebRequest(Minor, I::Undefined, std::move(call), DefaultErrorHandlers(), std::move(onSuccess),
                             std::move(onError));
}

// For assets the server lists with an identifier, a URL and a checksum. There is no error
// callback, so a caller that needs to know about a failure has to watch the returned id.
int32_t API_FetchDataFromURL(const AssetUrl& url, bool needsAccessToken, Success<std::string> onSuccess,
                             bool validateChecksum) {
  auto* m = Manager();
  if (!m) return -1;
  // The identifier picks the storage group and the checksum marks the version: "texts" goes to
  // "download.texts", and a new checksum under that name calls for a new download.
  // validateChecksum is a separate choice about the received bytes and does not affect where they
  // are stored.
  ApiCall call{.method = "GET",
               .uri = url.downloadUrl,
               .needsAccessToken = needsAccessToken,
               .ignoreCache = false,
               .answerName = "bytes",
               .errorTag = "NETWORK_ERROR_DATA_LOAD_FAILED",
               .storageGroup = DownloadGroup(url.identifier),
               .storageChecksum = url.checksum,
               .validateChecksum = validateChecksum};
  // Critical with an empty error callback, so UpdateSoon keeps the download queued after a 563
  // rather than dropping it.
  return m->EnqueueBinaryWebRequest(Critical, I::Undefined, std::move(call), DefaultErrorHandlers(),
                                    std::move(onSuccess), {});
}

// --- Identity service ---

namespace {

// Gives 401 and 403 from the identity service a meaning of their own: the token was refused, and
// the caller decides what follows. The default repair for 401 would drop the game server's
// session, about which this service says nothing.
ManagedErrors IdentityServiceErrors(const ErrorCallback& onError) {
  // The default table has no 403 entry, so naming it removes nothing at present. It keeps this
  // list in step with the two descriptors appended below, should such an entry be added.
  auto errors = DefaultErrorHandlers({error_code::UNAUTHORIZED, error_code::FORBIDDEN});
  // onError is captured by value because the action runs when the answer arrives, long after this
  // function has returned. Taking the request out of the queue first ends it without a resend; a
  // 403 then reaches the caller as onError(403, "").
  auto refuse = [onError](const std::shared_ptr<WebRequest>& request, const ManagedError& error) {
    if (auto* m = Manager(); m && m->RemoveRequest(request->Id())) onError(error.Code(), "");
  };
  errors.emplace_back(error_code::UNAUTHORIZED, false, "", ManagedError::Solver{}, refuse);
  errors.emplace_back(error_code::FORBIDDEN, false, "", ManagedError::Solver{}, refuse);
  return errors;
}

// The common base for calls to full URLs outside the catalogue. Caching is switched off, as a
// token check must reflect the present moment. answerName is left for each caller to fill in,
// since it names the expected answer in error reports.
ApiCall External(std::string method, std::string url) {
  return ApiCall{.method = std::move(method),
                 .uri = std::move(url),
                 .ignoreCache = true,
                 .ignoreHeaders = true,
                 .errorTag = "NETWORK_ERROR_Idrun"};
}

}  // namespace

// Delivers the policy as an unparsed string: it is queued as a binary request, and answerName is
// merely a label here. The caller does the parsing.
void API_PostIdrunPolicyRequest(const std::string& fullUrl, Success<std::string> onSuccess, ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return;
  auto call = External("GET", fullUrl);
  call.answerName = "IdrunPolicyResponse";
  // A request without wire parameters has no other place for its headers, so they are taken from
  // the wire form of an empty policy request and put on the call directly.
  call.customHeaders = request::IdrunPolicyRequest{}.Wire().headers;
  m->EnqueueBinaryWebRequest(Major, I::Undefined, std::move(call), DefaultErrorHandlers(), std::move(onSuccess),
                             std::move(onError), {}, true);
}

void API_PostIdrunRefresh(const std::string& fullUrl, const request::IdrunRefreshRequest& refresh,
                          Success<answer::IdrunRefreshResponse> onSuccess, ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return;
  auto call = External("POST", fullUrl);
  call.answerName = "IdrunRefreshResponse";
  // Built in a statement of its own because onError is moved in the call below. The order in which
  // arguments are evaluated is not fixed, so building the table inside that call could copy a
  // callback that was already emptied.
  auto errors = IdentityServiceErrors(onError);
  // The last two arguments are the debug identifier, left empty, and the head flag, set as for
  // signup and login.
  m->EnqueueWebRequest<answer::IdrunRefreshResponse>(Major, I::Undefined, std::move(call), api::ToWire(refresh),
                                                     std::move(errors), std::move(onSuccess), std::move(onError), {},
                                                     true);
}

// Shares its request and answer types with API_PostIdrunInvalidate. The URL alone decides whether
// the token is checked or ended, so passing the wrong one is not caught here.
void API_PostIdrunValidate(const std::string& fullUrl, const request::IdrunAccessTokenRequest& validate,
                           Success<answer::IdrunValidateTokenResponse> onSuccess, ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return;
  auto call = External("POST", fullUrl);
  call.answerName = "IdrunValidateTokenResponse";
  auto errors = IdentityServiceErrors(onError);
  m->EnqueueWebRequest<answer::IdrunValidateTokenResponse>(Major, I::Undefined, std::move(call), api::ToWire(validate),
                                                           std::move(errors), std::move(onSuccess), std::move(onError),
                                                           {}, true);
}

void API_PostIdrunInvalidate(const std::string& fullUrl, const request::IdrunAccessTokenRequest& invalidate,
                             Success<answer::IdrunValidateTokenResponse> onSuccess, ErrorCallback onError) {
  auto* m = Manager();
  if (!m) return;
  auto call = External("POST", fullUrl);
  call.answerName = "IdrunValidateTokenResponse";
  // As in the refresh call, the table takes its copy of onError before the original is moved away.
  auto errors = IdentityServiceErrors(onError);
  m->EnqueueWebRequest<answer::IdrunValidateTokenResponse>(Major, I::Undefined, std::move(call),
                                                           api::ToWire(invalidate), std::move(errors),
                                                           std::move(onSuccess), std::move(onError), {}, true);
}

}  // namespace ServerAPI

}  // namespace dravik
