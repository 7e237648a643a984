// Requests of the first-time flow and the feature tutorials.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/enums/enum_text.h"
#include "data/enums/feature_tutorial.h"
#include "data/enums/ftue_state.h"

namespace dravik::request {

struct FtueUpdateState {
  static constexpr auto FORM = api::RequestForm::Query;
  FtueState ftueState = FtueState::Undefined;
  int32_t rewardIndex = 0;

  void Describe(json::Fields& f) { f("ftueState", ftueState)("rewardIndex", rewardIndex); }
};

// Development builds: jumps to the last of the states. Built from no states it sends no body.
struct FtueSkip {
  static constexpr auto FORM = api::RequestForm::Custom;
  std::optional<std::string> finalState;
  std::optional<std::vector<std::string>> states;

  static FtueSkip Create(const std::vector<FtueState>& states);
  api::WireRequest Wire() const;
  void Describe(json::Fields& f) { f("finalState", finalState)("states", states); }
};

struct MarkFeatureTutorial {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::vector<FeatureTutorial> shownTutorials;

  void Describe(json::Fields& f) { f("shownTutorials", shownTutorials); }
};

}  // namespace dravik::request
