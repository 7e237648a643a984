// Requests of the mini-game.
#pragma once

#include <vector>

#include "data/api/wire.h"

namespace dravik::request {

// Built with its defaults it travels as "?extraAttempt=False", the boolean spelling of
// QueryFromTree.
struct ZelvaStart {
  static constexpr auto FORM = api::RequestForm::Query;
  bool extraAttempt = false;

  void Describe(json::Fields& f) { f("extraAttempt", extraAttempt); }
};

// In the body the indices stay a JSON array; a query would join them with ",".
struct ZelvaSubmit {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  int32_t index = 0;
  bool success = false;
  std::vector<int32_t> rewardIndices;

  void Describe(json::Fields& f) { f("index", index)("success", success)("rewardIndices", rewardIndices); }
};

// An index of 2 travels as "?index=2", without a body.
struct ZelvaRetry {
  static constexpr auto FORM = api::RequestForm::Query;
  int32_t index = 0;

  void Describe(json::Fields& f) { f("index", index); }
};

}  // namespace dravik::request
