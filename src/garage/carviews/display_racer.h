// A car with its driver standing for show under a mount (a podium, a turntable): a display-only racer
// put on one render layer, its chassis switched off so it stands still and its wheels touch only that
// layer. The pages that reveal or offer cars, and the standalone car view, each keep one per mount.
// Loading is this component's task: a page stops it and removes the racer when it hides.
//
//   auto racer = podium->Add<DisplayRacer>();
//   racer->layer = "CarUnlock";
//   co_await WaitFor{racer->Show(carId)};
//   if (!racer->IsReady()) Abort();
#pragma once

#include <string>

#include "data/player/avatar_state.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "race/session/player_data_root.h"

namespace dravik {

class DisplayRacer : public Component {
 public:
  std::string layer;        // the render layer the racer is put on
  Ref<Object> loadingMark;  // optional: shown while the racer loads

  // Removes a racer shown before and makes the car's racer under this object, once the game data has
  // loaded. The handle runs until the racer stands; a car the data lacks makes none.
  TaskHandle Show(std::string carId, DataAvatarState avatar = DataAvatarState::Dummy());
  // Stops a load and removes the racer.
  void Clear();

  bool IsLoading() const { return loading.IsRunning(); }
  // The racer has loaded and stands.
  bool IsReady() const { return ready && racer; }
  Ref<PlayerDataRoot> Racer() const { return racer; }

 private:
  Task task_Show(std::string carId, DataAvatarState avatar);
  Ref<PlayerDataRoot> racer;
  TaskHandle loading;
  bool ready = false;
};

}  // namespace dravik
