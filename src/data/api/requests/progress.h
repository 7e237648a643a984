// Requests that claim progress rewards: season, reputation, licence, career and league.
#pragma once

#include <string>
#include <vector>

#include "data/api/wire.h"
#include "data/common/resource_value.h"

namespace dravik::request {

// Body: an array of one {score, isPaid, seasonId}; the reward is kept for the screen and not sent.
struct SeasonClaimReward {
  static constexpr auto FORM = api::RequestForm::JsonArray;
  int32_t score = 0;
  bool isPaid = false;
  std::string seasonId;
  ResourceValue reward;

  void Describe(json::Fields& f) {
    f("score", score)("isPaid", isPaid)("seasonId", seasonId)("reward", reward, json::Presence::Omitted);
  }
};

struct SeasonClaimMission {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string missionId;
  std::string seasonId;

  void Describe(json::Fields& f) { f("missionId", missionId)("seasonId", seasonId); }
};

// Body: {reputationPoints}; the reward is kept for the screen and not sent.
struct ReputationClaimReward {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::vector<int32_t> reputationPoints;
  ResourceValue reward;

  void Describe(json::Fields& f) { f("reputationPoints", reputationPoints)("reward", reward, json::Presence::Omitted); }
};

struct LicenseClaim {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string claimId;

  void Describe(json::Fields& f) { f("claimId", claimId); }
};

struct CareerRewardClaim {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string missionId;

  void Describe(json::Fields& f) { f("missionId", missionId); }
};

}  // namespace dravik::request
