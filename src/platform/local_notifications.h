// The phone's local notifications: a channel, notifications sent with an explicit id to fire at a
// given time, cancelling one or all, and the intent of the notification that last opened the app.
//
// The desktop stand-in shows nothing; it keeps what is pending, so a test (or the development menu)
// can look, and a test can pretend that a notification opened the game.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string fireTime;  // local date and time, as shown to the player
  double fireAfterSeconds = 0;
  std::string smallIcon;
  std::string largeIcon;
  std::string intentData;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Initialize() = 0;
  virtual void RegisterChannel(NotificationChannel channel) = 0;
  virtual void Send(LocalNotification notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // The intent data of the notification that last opened the app, if any.
  virtual std::optional<std::string> LastOpenedIntent() const = 0;
};

class DesktopNotifications final : public LocalNotifications {
 public:
  void Initialize() override { initialized = true; }
  void RegisterChannel(NotificationChannel channel) override { channels.push_back(std::move(channel)); }
  void Send(LocalNotification notification) override {
    sent.push_back(notification);
    pending[notification.id] = std::move(notification);
  }
  void Cancel(int id) override { pending.erase(id); }
  void CancelAll() override { pending.clear(); }
  std::optional<std::string> LastOpenedIntent() const override { return openedWith; }

  // A notification the player tapped to open the game.
  void OpenWith(std::string intentData) { openedWith = std::move(intentData); }
  const std::map<int, LocalNotification>& Pending() const { return pending; }
  const std::vector<LocalNotification>& Sent() const { return sent; }
  const std::vector<NotificationChannel>& Channels() const { return channels; }
  bool Initialized() const { return initialized; }

 private:
  bool initialized = false;
  std::vector<NotificationChannel> channels;
  std::map<int, LocalNotification> pending;
  std::vector<LocalNotification> sent;
  std::optional<std::string> openedWith;
};

}  // namespace dravik
