// The main-menu scene's manager: it selects the diorama's close-view shadows and starts the menu
// music once the music player is up.
#pragma once

#include "toolbox/core/singleton.h"

namespace dravik {

class MainMenuManager : public Singleton<MainMenuManager> {
 public:
  void Awake() override;
  void Start() override;

 private:
  Task task_PlayMenuMusic();
};

}  // namespace dravik
