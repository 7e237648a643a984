/*
 * Schedules local reminders when the player leaves the game and withdraws them on return. Start
 * ties focus, pause and quit to SetNotifications, which does nothing until task_Initialize has
 * finished, and that runs only once the stored permission is Enabled. Reminders go through
 * SetLocalNotification, which hands them to the platform and marks them in a bit mask kept in the
 * preferences. Each carries its type and fire time as intent data, which
 * CheckLastNotificationIntent later reads back to report that a notification was opened.
 */
#include "analytics/notifications/notification_manager.h"

#include <chrono>
#include <ctime>

#include "analytics/catalogue/analytics_hit.h"
#include "analytics/dispatch/analytics_manager.h"
#include "analytics/services/engagement_wrapper.h"
#include "analytics/services/mobile_analytics_wrapper.h"
#include "engine/core/world.h"
#include "data/player/player_identity.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "platform/local_notifications.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

constexpr std::pair<NotificationType, int> INACTIVITY[] = {
    {NotificationType::OneDayNoPlay, 1},       {NotificationType::ThreeDaysNoPlay, 3},
    {NotificationType::SevenDaysNoPlay, 7},    {NotificationType::FourteenDaysNoPlay, 14},
    {NotificationType::ThirtyDaysNoPlay, 30},  {NotificationType::SixtyDaysNoPlay, 60},
    {NotificationType::NinetyDaysNoPlay, 90}};

AnalyticsHit::NotificationPermission ForAnalytics(NotificationPermissionState s) {
  // Translated by name and not by cast, so the two enums may be numbered differently. A stored
  // number that matches no named state is reported as Undefined.
  switch (s) {
    case NotificationPermissionState::Enabled: return AnalyticsHit::NotificationPermission::Enabled;
    case NotificationPermissionState::DisabledFromDevice: return AnalyticsHit::NotificationPermission::DisabledFromDevice;
    case NotificationPermissionState::DisabledFromClient: return AnalyticsHit::NotificationPermission::DisabledFromClient;
    case NotificationPermissionState::Undefined: break;
  }
  return AnalyticsHit::NotificationPermission::Undefined;
}

// Reads back what LocalTimeText writes, so both must keep the same format. Text that does not
// match gives an empty result.
std::optional<double> ParseLocalTime(const std::string& text) {
  std::tm tm{};
  if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm)) return std::nullopt;
  // -1 lets mktime work out whether daylight saving time applied. The 0 left by the zeroed struct
  // would claim standard time and shift summer times, usually by an hour.
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm));
}

}  // namespace

std::string_view NotificationTypeName(NotificationType type) {
  // Indexed by the enum's value, so the order must follow the enum. The names are also the keys of
  // the notification database and the type in the intent data, so renaming one breaks its lookup.
  static constexpr std::string_view NAMES[] = {"FuelFilled",
                                               "OneDayNoPlay",
                                               "ThreeDaysNoPlay",
                                               "ThirtyDaysNoPlay",
                                               "SixtyDaysNoPlay",
                                               "NinetyDaysNoPlay",
                                               "NewTeamSeasonStarted",
                                               "LastWeekOfTeamMissionChallengeStarts",
                                               "OneDayBeforeTeamMissionCycleEnds",
                                               "NewWeeklyTeamBoardOpened",
                                               "Test",
                                               "SevenDaysNoPlay",
                                               "FourteenDaysNoPlay"};
  // A negative value turns into a huge index here and so also ends as "Unknown".
  auto i = static_cast<size_t>(type);
  return i < std::size(NAMES) ? NAMES[i] : std::string_view("Unknown");
}

NotificationManager::NotificationManager(LocalNotifications& p, std::function<double()> now)
    : platform(p), localNow(std::move(now)) {
  // An empty function selects the system clock. A replacement must also return seconds since the
  // epoch, because the result is turned into a calendar time and compared with mktime's.
  if (!localNow)
    localNow = [] {
      return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
}

void NotificationManager::Start() {
  auto& world = World::Get();
  // Focus and pause have opposite senses, hence the negation. If both arrive for one departure,
  // the second call only replaces what the first one scheduled.
  world.onFocus += Bind([this](bool focused) { SetNotifications(focused); });
  world.onPause += Bind([this](bool paused) { SetNotifications(!paused); });
  world.onQuit += Bind([this] { SetNotifications(false); });
  StartTask(task_Start());
}

Task NotificationManager::task_Start() {
  co_await Until([] {
    auto c = ConnectionManager::Instance();
    return c && c->IsModeSelected();
  });
  // Without a stored permission nothing is set up at launch; initialization then waits until
  // SetPermissionState enables notifications.
  if (!initialized && PermissionState() == NotificationPermissionState::Enabled) StartTask(task_Initialize());
}

NotificationPermissionState NotificationManager::PermissionState() const {
  // A player who has never chosen has no stored value and gets -1, which is not Enabled.
  return static_cast<NotificationPermissionState>(PlainPreferences().GetInt(STATE_KEY, -1));
}

void NotificationManager::SetStoredPermissionState(NotificationPermissionState state) {
  auto& prefs = PlainPreferences();
  prefs.SetInt(STATE_KEY, static_cast<int>(state));
  prefs.Save();
}

void NotificationManager::SetPermissionState(NotificationPermissionState state, LoginSource source) {
  // Setting the current state again does nothing, so a repeated toggle sends no second analytics
  // event.
  if (state == PermissionState()) return;
  StartTask(task_SetPermissionState(state, source));
}

void NotificationManager::OnToggleNotifications(bool isAllowed) {
  // Switching off is stored as DisabledFromClient, which keeps the player's choice in the game
  // apart from DisabledFromDevice.
  SetPermissionState(isAllowed ? NotificationPermissionState::Enabled : NotificationPermissionState::DisabledFromClient,
                     LoginSource::SettingsMenu);
}

void NotificationManager::SetNotificationsFromFTUE(bool allowed) {
  SetPermissionState(allowed ? NotificationPermissionState::Enabled : NotificationPermissionState::DisabledFromClient,
                     LoginSource::FTUE);
}

Task NotificationManager::task_SetPermissionState(NotificationPermissionState state, LoginSource source) {
  // The desktop and Android need no runtime permission prompt before enabling.
  SetStoredPermissionState(state);
  AnalyticsHit::NotificationsState(source, ForAnalytics(state));
  if (!initialized && state == NotificationPermissionState::Enabled) {
    auto init = StartTask(task_Initialize());
    // Waits for the flag and not for the task just started: if task_Start has already begun an
    // initialization, the new task returns at once while the first is still running.
    co_await Until([this] { return initialized; });
    (void)init;
  }
  // Enabling schedules nothing by itself; reminders are set the next time the game loses focus.
  if (state != NotificationPermissionState::Enabled) CancelAllLocalNotifications();
}

Task NotificationManager::task_Initialize() {
  // Only one initialization may run, as task_Start and a permission change can both ask for it.
  if (initializing) co_return;
  initializing = true;
  activeNotifications = static_cast<int>(PlainPreferences().GetInt(ACTIVE_NOTIFICATIONS_KEY, 0));
  platform.Initialize();
  platform.RegisterChannel({DEFAULT_CHANNEL, "Reminder notifications", "Time based notifications", 3});
  // Waits until both back-ends have been added, whether or not they have started. While either is
  // missing, initialized stays false and no reminder is scheduled.
  co_await Until([] {
    auto analytics = AnalyticsManager::Instance();
    if (!analytics) return false;
    bool engagement = false, mobile = false;
    for (auto& b : analytics->Backends()) {
      engagement |= b->Service() == AnalyticsService::Engagement;
      mobile |= b->Service() == AnalyticsService::MobileAnalytics;
    }
    return engagement && mobile;
  });
  if (auto analytics = AnalyticsManager::Instance()) {
    if (auto* mobile = analytics->Find<MobileAnalyticsWrapper>()) mobile->InitializeMessaging();
    if (PlatformHelper::CurrentPlatform() == PlatformHelper::PlatformType::iOS)
      if (auto* engagement = analytics->Find<EngagementWrapper>()) engagement->RegisterForRemoteNotifications();
  }
  // Must come before the next call, which returns at once while the flag is false. Passing false
  // there marks an opening found at launch and not on a return from the background.
  initialized = true;
  CheckLastNotificationIntent(false);
  CancelAllLocalNotifications();
}

void NotificationManager::SetNotifications(bool hasFocus) {
  if (!initialized || !Settings::IsReady()) return;
  // Set before the fuel task starts, because that task checks it after its server query.
  inBackground = !hasFocus;
  if (!hasFocus) {
    SetInactivityBasedNotifications();
    // Ends a query left from an earlier departure, so that two of them do not both schedule.
    fuelReminder.Stop();
    fuelReminder = StartTask(task_FuelReminder());
  } else {
    // Stopped before the cancelling below; a query that finished later could otherwise set a
    // reminder for a player who is back.
    fuelReminder.Stop();
    CheckLastNotificationIntent(true);
    CancelAllLocalNotifications();
  }
}

void NotificationManager::OpenSettings() {}

void NotificationManager::RefreshDevicePermissions() {}

Task NotificationManager::task_FuelReminder() {
  auto connection = ConnectionManager::Instance();
  if (!connection || !connection->IsModeSelected()) co_return;
  // Asks the server for the identity instead of reading the cache, so the fuel is worked out from
  // a fresh answer.
  ServerQuery<PlayerIdentity> identity(
      [](auto ok, auto fail) { ServerAPI::API_GetIdentity(std::move(ok), std::move(fail)); });
  co_await Until([identity] { return identity.IsDone(); });
  // The player may have returned while the query ran, so the background flag is checked again.
  if (identity.IsError() || !identity.Data() || !inBackground) co_return;
  const auto& player = *identity.Data();
  const auto* car = player.FindCarState(player.selectedCarID);
  if (!car) co_return;
  const auto& fuel = car->fuel;
  auto now = ConnectionManager::HasInstance() ? ConnectionManager::Instance()->ServerBackedTimestamp() : std::nullopt;
  int32_t missing = fuel.generatedMax - fuel.GetCurrentValue(now);
  int64_t next = fuel.GetNextTimestamp(now);
  // Nothing to remind of when the tank is full, no next unit is due or the server time is unknown.
  // The check on generatedValue also keeps the division below from dividing by zero.
  if (missing <= 0 || next < 0 || !now || fuel.generatedValue <= 0) co_return;
  // The next unit arrives at `next`, each further step of generatedValue one interval later.
  int64_t steps = (missing + fuel.generatedValue - 1) / fuel.generatedValue;
  // The steps are rounded up. With 7 units missing and 2 per step, (7 + 2 - 1) / 2 = 4 steps; the
  // first lands at next, so three intervals are added. With next = 1000 and an interval of 600 the
  // tank is full at 2800.
  int64_t full = next + (steps - 1) * fuel.interval;
  // Both times are on the server's clock, so the delay does not depend on how the device clock is
  // set. With now at 900, the example above gives 1900 seconds.
  SetLocalNotification(NotificationType::FuelFilled, static_cast<float>(full - *now));
}

void NotificationManager::SetInactivityBasedNotifications() {
  // The whole series is set at each departure and cancelled on return, so only reminders whose
  // delay has passed are due. After eight days away these are the ones for 1, 3 and 7 days.
  for (auto [type, days] : INACTIVITY) SetLocalNotification(type, static_cast<float>(days) * 86400.f);
}

std::string NotificationManager::LocalTimeText(double seconds) const {
  // The cast drops fractions of a second, so fire times are compared and measured in whole
  // seconds.
  auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

void NotificationManager::SetLocalNotification(NotificationType type, float showAfter,
                                               const std::vector<std::string>& parameters) {
  // A request is dropped silently when the delay is too short, notifications are off or the text
  // database is not there.
  if (showAfter <= MINIMUM_NOTIFICATION_TIME || !NotificationsOn() || !DataManager::NotificationDatabase()) return;
  // The enum value serves as the platform id, so a type has at most one pending reminder and a new
  // one replaces the old.
  if (IsNotificationActive(type)) CancelLocalNotification(type);
  auto fireTime = LocalTimeText(localNow() + showAfter);
  NotificationIntentData intent{std::string(NotificationTypeName(type)), {}, fireTime, {}};
  platform.Send({.id = static_cast<int>(type),
                 .channel = DEFAULT_CHANNEL,
                 .title = GetTitleById(type),
                 .text = GetBody(type, parameters),
                 .fireTime = fireTime,
                 .fireAfterSeconds = showAfter,
                 .smallIcon = ICON,
                 .largeIcon = ICON,
                 .intentData = json::ToJson(intent)});
  SetNotificationActive(type, true);
}

void NotificationManager::CancelLocalNotification(NotificationType type) {
  platform.Cancel(static_cast<int>(type));
  SetNotificationActive(type, false);
}

void NotificationManager::CancelAllLocalNotifications() {
  // The platform's list and the mask are cleared together; otherwise IsNotificationActive would
  // report reminders that are gone.
  platform.CancelAll();
  ClearAllLocalNotifications();
}

void NotificationManager::ClearAllLocalNotifications() {
  activeNotifications = 0;
  PlainPreferences().SetInt(ACTIVE_NOTIFICATIONS_KEY, 0);
}

bool NotificationManager::IsNotificationActive(NotificationType type) const {
  return (activeNotifications >> static_cast<int>(type)) & 1;
}

void NotificationManager::SetNotificationActive(NotificationType type, bool active) {
  // One bit per type, so enum values must stay below the width of an int. Types 0 and 2 give 1 | 4
  // = 5, and clearing type 0 leaves 4.
  int bit = 1 << static_cast<int>(type);
  activeNotifications = active ? activeNotifications | bit : activeNotifications & ~bit;
  auto& prefs = PlainPreferences();
  prefs.SetInt(ACTIVE_NOTIFICATIONS_KEY, activeNotifications);
  prefs.Save();
}

std::string NotificationManager::GetTitleById(NotificationType type) const {
  auto* db = DataManager::NotificationDatabase();
  auto* row = db ? db->Find(NotificationTypeName(type)) : nullptr;
  // The fallback covers a missing database as well as a missing row. SetLocalNotification has
  // already ruled out the first, so there it means a type without a row.
  if (!row) return "Default title for: " + std::string(NotificationTypeName(type));
  return LocalizationHelper::Find(row->title);
}

std::string NotificationManager::GetBody(NotificationType type, const std::vector<std::string>& parameters) const {
  auto* db = DataManager::NotificationDatabase();
  auto* row = db ? db->Find(NotificationTypeName(type)) : nullptr;
  if (!row) return "Default message for: " + std::string(NotificationTypeName(type));
  // Without parameters the localized text is used as it stands and is not passed through Format.
  if (parameters.empty()) return LocalizationHelper::Find(row->message);
  std::vector<std::optional<std::string>> values(parameters.begin(), parameters.end());
  return LocalizationHelper::Format(row->message, values);
}

void NotificationManager::CheckLastNotificationIntent(bool comingFromBackground) {
  if (!initialized) return;
  auto intent = platform.LastOpenedIntent();
  if (!intent || intent->empty()) return;
  auto record = json::Parse<NotificationIntentData>(*intent, false);
  if (!record) return;
  auto fired = ParseLocalTime(record->fireTime);
  if (!fired) return;  // a fire time that cannot be read is not reported
  // The check runs at launch and on each return, and may find the same intent again. The fire time
  // identifies it, so one opening is reported once in a row.
  if (lastNotificationData && lastNotificationData->fireTime == record->fireTime) return;
  lastNotificationData = record;
  // How long after its fire time the notification was opened, in whole seconds.
  auto interaction = static_cast<int32_t>(std::max(0.0, localNow() - *fired));
  // The delay is cut to whole seconds and never negative, even if the device clock was set back.
  // Fired at 12:00:00 and seen here at 12:01:30.7, it is 90.
  AnalyticsHit::NotificationClicked(*record, comingFromBackground, interaction);
}

}  // namespace dravik
