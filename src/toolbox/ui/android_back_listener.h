// The back key (Escape on the desktop): a stack of handlers, of which only the newest hears the key.
// While the first-time flow has locked or highlighted buttons, the key is ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class IAndroidBackButtonListener {
 public:
  virtual ~IAndroidBackButtonListener() = default;
  virtual std::string ListenerName() const = 0;  // for the log
  virtual void OnBackKeyPressed() = 0;
};

class AndroidBackListener : public Singleton<AndroidBackListener> {
 public:
  // Puts the listener on top unless it is on the stack already. A listener that is a scene component
  // drops off by itself when destroyed.
  static void AddListener(IAndroidBackButtonListener* listener);
  static void RemoveListener(IAndroidBackButtonListener* listener);
  static bool IsRegistered(IAndroidBackButtonListener* listener);
  // The first-time flow's "buttons are locked or highlighted" question.
  static void SetBlocker(std::function<bool()> blocked);

  void Update() override;

 private:
  struct Entry {
    IAndroidBackButtonListener* listener;
    WeakHandle owner;  // empty for listeners that are not scene objects
    bool Alive() const { return !owner.IsSet() || owner.IsAlive(); }
  };
  void Prune();
  std::vector<Entry> stack;
  static inline std::function<bool()> blocker;
};

}  // namespace dravik
