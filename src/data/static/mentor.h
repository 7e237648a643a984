// Mentors: characters whose levels, bought with tokens and soft currency, boost one stat of every car.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"

namespace dravik {

struct DataMentorState;

struct DataMentorLevel {
  EnumValue<StatId, int32_t> statBoost;
  std::string titleTag;
  std::string descriptionTag;
  std::string iconId;
  int32_t tokenLimit = 0;   // tokens needed for this level
  int32_t levelUpCost = 0;  // soft-currency price of this level

  void Describe(json::Fields& f) {
    f("statBoost", statBoost)("titleTag", titleTag)("descriptionTag", descriptionTag)("iconId", iconId)(
        "tokenLimit", tokenLimit)("levelUpCost", levelUpCost);
  }
};

struct DataMentorSocialLinks {
  std::string twitter, facebook, instagram, youtube;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("twitter", twitter, Optional)("facebook", facebook, Optional)("instagram", instagram, Optional)(
        "youtube", youtube, Optional);
  }
};

struct DataMentor {
  std::string mentorId;
  std::vector<DataMentorLevel> mentorLevels;
  DataMentorSocialLinks socialLinks;

  const std::string& ID() const { return mentorId; }
  // The token limit of the level at that index; -1 at or past the end.
  int32_t GetRequiredTokensForLevel(int32_t level) const;
  // The boost this mentor gives to a stat at a number of levels reached.
  int32_t GetStatBoost(StatId stat, int32_t levelsReached) const;

  // The sum of every stat boost of every level of every mentor.
  static int32_t GetTotalMaxPowerFromAllMentors(const std::vector<DataMentor>& all);
  // The sum over the four stats of the boosts that mentors with a level above 0 give at their levels.
  static int32_t GetTotalPowerFromAllMentors(const std::vector<DataMentorState>& states,
                                             const std::vector<DataMentor>& all);
  // The boost to one stat from every mentor at the player's levels.
  static int32_t GetStatBoostFromAllMentors(StatId stat, const std::vector<DataMentorState>& states,
                                            const std::vector<DataMentor>& all);

  void Describe(json::Fields& f) {
    f("mentorId", mentorId)("mentorLevels", mentorLevels)("socialLinks", socialLinks, json::Presence::Optional);
  }
};

}  // namespace dravik
