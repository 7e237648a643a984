// The page behind the main page's race button ("OVERLAY_MATCHMAKE"): it finds the opponents of a
// league race and hands the race to the session manager. Until races run in real-time rooms, the
// opponents are recorded runs (or bots where none is recorded) on the grid's free slots.
#pragma once

#include "frontend/pages/page.h"
#include "frontend/tabs/main_page.h"

namespace dravik {

class RaceStartPage final : public Page, public IMatchmakeStarter {
 public:
  static constexpr float SEARCH_SECONDS = 1.5f;  // the search shows this long before the race starts

  void StartMatchmaking(bool isFtue, int currentQualifier) override;
  void Build(ui::Node content) override;
  void OnClick_Cancel();

 private:
  Task task_Start(bool isFtue);
  TaskHandle starting;
};

}  // namespace dravik
