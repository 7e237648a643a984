// The game's local notifications: the player's choice, the notification channel, the come-back
// reminders scheduled whenever the game goes to the background (and all cancelled when the player
// returns), and the report of the notification that opened the game. The phone's notifications are
// reached through the platform's LocalNotifications.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/login_source.h"
#include "engine/core/task.h"
#include "toolbox/core/singleton.h"
#include "toolbox/json_fields.h"

namespace dravik {

class LocalNotifications;

enum class NotificationPermissionState { Undefined = -1, DisabledFromDevice = 0, Enabled = 1, DisabledFromClient = 2 };

enum class NotificationType {
  FuelFilled = 0,
  OneDayNoPlay = 1,
  ThreeDaysNoPlay = 2,
  ThirtyDaysNoPlay = 3,
  SixtyDaysNoPlay = 4,
  NinetyDaysNoPlay = 5,
  NewTeamSeasonStarted = 6,
  LastWeekOfTeamMissionChallengeStarts = 7,
  OneDayBeforeTeamMissionCycleEnds = 8,
  NewWeeklyTeamBoardOpened = 9,
  Test = 10,
  SevenDaysNoPlay = 11,
  FourteenDaysNoPlay = 12,
};
std::string_view NotificationTypeName(NotificationType type);

// The intent data of every local notification.
struct NotificationIntentData {
  std::string type;
  std::string payload;
  std::string fireTime;  // local date and time, "YYYY-MM-DD HH:MM:SS"
  std::string redirectToPageId;

  void Describe(json::Fields& f) {
    f("type", type)("payload", payload)("fireTime", fireTime)("redirectToPageId", redirectToPageId);
  }
};

class NotificationManager : public Singleton<NotificationManager> {
 public:
  static constexpr const char* DEFAULT_CHANNEL = "default_channel";
  static constexpr float MINIMUM_NOTIFICATION_TIME = 30;  // seconds
  static constexpr const char* ACTIVE_NOTIFICATIONS_KEY = "ActiveNotifications";
  static constexpr const char* STATE_KEY = "NOTIFICATIONS";
  static constexpr const char* ICON = "app_icon";

  // The platform's notifications (they must outlive the manager) and the local clock, in seconds
  // since 1970 (the system clock by default).
  explicit NotificationManager(LocalNotifications& platform, std::function<double()> localNow = {});

  bool NotificationsOn() const { return PermissionState() == NotificationPermissionState::Enabled; }
  NotificationPermissionState PermissionState() const;
  void SetStoredPermissionState(NotificationPermissionState state);
  void SetPermissionState(NotificationPermissionState state, LoginSource source);
  void OnToggleNotifications(bool isAllowed);
  void SetNotificationsFromFTUE(bool allowed);

  void SetLocalNotification(NotificationType type, float showAfter, const std::vector<std::string>& parameters = {});
  void CancelLocalNotification(NotificationType type);
  void CancelAllLocalNotifications();
  void ClearAllLocalNotifications();
  bool IsNotificationActive(NotificationType type) const;
  void SetNotificationActive(NotificationType type, bool active);
  std::string GetTitleById(NotificationType type) const;
  std::string GetBody(NotificationType type, const std::vector<std::string>& parameters) const;
  void CheckLastNotificationIntent(bool comingFromBackground);
  // The game lost or regained focus (or was paused, resumed or quit).
  void SetNotifications(bool hasFocus);
  // Button target of a notifications setting: the desktop and Android builds have no screen of the
  // device's own to open, so nothing changes.
  void OpenSettings();
  // Re-reads the device's permission; the builds here have none apart from the player's choice.
  void RefreshDevicePermissions();
  bool Initialized() const { return initialized; }

  void Start() override;

 private:
  Task task_Start();
  Task task_Initialize();
  Task task_SetPermissionState(NotificationPermissionState state, LoginSource source);
  void SetInactivityBasedNotifications();
  // Asks for the player's identity and, when the selected car's tank is not full, schedules the
  // fuel reminder for the time it will be.
  Task task_FuelReminder();
  std::string LocalTimeText(double secondsSince1970) const;

  LocalNotifications& platform;
  std::function<double()> localNow;
  int activeNotifications = 0;
  bool initializing = false;
  bool initialized = false;
  std::optional<NotificationIntentData> lastNotificationData;
  bool inBackground = false;
  TaskHandle fuelReminder;
};

}  // namespace dravik
