// What a scripted player (dravik-drive) asks of the game beyond the screen: the page stack, and a race
// to play to its finish. The page manager and the race plug themselves in while they exist; until
// they do, the player reports that the game has no pages or no race yet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace dravik::script {

class PageStack {
 public:
  virtual ~PageStack() = default;
  // The ids of the open pages, the bottom one first.
  virtual std::vector<std::string> OpenPages() const = 0;
  // The page beneath the stack (the current main tab); empty when there is none.
  virtual std::string BasePage() const { return {}; }
};

class RaceDriver {
 public:
  virtual ~RaceDriver() = default;
  virtual bool RaceStarted() const = 0;
  virtual bool RaceFinished() const = 0;
  // Where a good driver's finger is now, from 0 to 1 of the screen (y up), or none to lift it.
  virtual std::optional<Vec2> Finger() = 0;
};

// A component implementing one of these registers itself; the handle dies with it.
void SetPageStack(Ref<PageStack> pages);
Ref<PageStack> GetPageStack();
void SetRaceDriver(Ref<RaceDriver> driver);
Ref<RaceDriver> GetRaceDriver();

}  // namespace dravik::script
