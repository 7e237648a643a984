// The licence: levels of missions whose completion raises the player's licence rank.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/feature_tutorial.h"

namespace dravik {

// Where a mission's button leads: a page (with parameters) or a feature tutorial.
enum class LicenseRedirectType : int32_t { Undefined = 0, Page = 1, Tutorial = 2 };

template <>
struct json::EnumStrings<LicenseRedirectType> {
  static constexpr std::pair<LicenseRedirectType, std::string_view> TABLE[] = {
      {LicenseRedirectType::Undefined, "UNDEFINED"},
      {LicenseRedirectType::Page, "PAGE"},
      {LicenseRedirectType::Tutorial, "TUTORIAL"},
  };
};

// A page id with its parameters after the first '-' ("SHOP-TOKEN_STORE"), or a tutorial's wire name.
struct DataLicenseRedirect {
  LicenseRedirectType type = LicenseRedirectType::Undefined;
  std::string value;

  void Describe(json::Fields& f) { f("type", type)("value", value); }
};

struct DataLicenseMission {
  std::string missionId;
  std::string missionType;
  std::vector<std::string> missionParameters;
  std::string descriptionTag;
  ResourceValue missionReward;
  int32_t targetValue = 0;
  std::optional<DataLicenseRedirect> redirect;

  LicenseRedirectType RedirectType() const;
  // The page id before the first '-', and what follows it.
  std::optional<std::string> RedirectPage() const;
  std::optional<std::string> RedirectParams() const;
  std::optional<FeatureTutorial> RedirectTutorial() const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("missionId", missionId)("missionType", missionType)("missionParameters", missionParameters, Optional)(
        "descriptionTag", descriptionTag)("missionReward", missionReward)("targetValue", targetValue)(
        "redirect", redirect);
  }
};

struct DataLicenseLevel {
  std::string id;
  std::string rankTag;
  std::vector<DataLicenseMission> missions;  // the last level has none
  std::vector<ResourceValue> rewards;

  const std::vector<ResourceValue>& Rewards() const { return rewards; }

  void Describe(json::Fields& f) {
    f("id", id)("rankTag", rankTag)("missions", missions, json::Presence::Optional)("rewards", rewards,
                                                                                     json::Presence::Optional);
  }
};

struct DataLicense {
  std::vector<DataLicenseLevel> levels;
  int32_t maxPeek = 0;

  const std::vector<DataLicenseLevel>& Levels() const { return levels; }
  const DataLicenseLevel* GetLevel(std::string_view id) const;
  int32_t GetLevelIndex(std::string_view id) const;  // -1 when absent

  void Describe(json::Fields& f) { f("levels", levels)("maxPeek", maxPeek); }
};

}  // namespace dravik
