// The age gate of the start: once the consent is settled, the phone's age check says whether age-group
// rules apply to the player and in which age range they are. A player to whom they apply and whose
// range ends at 18 or below may not play: a notice whose only button quits the game. A check that fails
// offers to ask again or to quit. Everyone else goes on at once.
#pragma once

#include <memory>

#include "analytics/consent/age_group.h"
#include "engine/core/task.h"

namespace dravik {

class AgeSignalsService;

class AgeGateHelper {
 public:
  static constexpr int MINIMUM_AGE = 18;

  enum class Verdict { Allowed, Denied, Failed };
  // What an answer of the age check means for the player.
  static Verdict Judge(const AgeGroupResult& result);

  // The phone's age-signals service; none: there is no gate. The library over it is made on the first
  // check and kept for the run; plugging another service (or none) disposes of it.
  static void PlugService(AgeSignalsService* service);
  static AgeSignalsService* Service();

  // Runs the check and whatever it leads to; ends when the player may go on (never after a denial).
  static Task CheckAgeGate();

 private:
  static TornvikAgeGroup* Group();
};

}  // namespace dravik
