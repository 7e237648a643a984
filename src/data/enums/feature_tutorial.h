// The feature tutorials, each shown once and remembered by the server.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A feature tutorial.
enum class FeatureTutorial : int32_t {
  // Being zero, this is what ParseEnum falls back to by default when a text names no tutorial.
  Undefined = 0,
  StarUp = 1,
  ImportPart = 2,
  Events = 3,
  Teams = 4,
  Season = 5,
  Shop = 6,
  Profile = 7,
  Career = 8,
  Customization = 9,
  Mastery = 10,
  Zelva = 11,
};

// Gives FeatureTutorial its wire strings, so that EnumText and ParseEnum can work with it.
template <>
struct json::EnumStrings<FeatureTutorial> {
  // A new tutorial needs a row here as well as an enumerator; without the row, EnumText returns an
  // empty text for it.
  static constexpr std::pair<FeatureTutorial, std::string_view> TABLE[] = {
      {FeatureTutorial::Undefined, "UNDEFINED"},
      {FeatureTutorial::StarUp, "STAR_UP"},
      {FeatureTutorial::ImportPart, "IMPORT_PART"},
      {FeatureTutorial::Events, "EVENTS"},
      {FeatureTutorial::Teams, "TEAMS"},
      {FeatureTutorial::Season, "SEASON"},
      {FeatureTutorial::Shop, "SHOP"},
      {FeatureTutorial::Profile, "PROFILE"},
      {FeatureTutorial::Career, "CAREER"},
      {FeatureTutorial::Customization, "CUSTOMIZATION"},
      {FeatureTutorial::Mastery, "MASTERY"},
      {FeatureTutorial::Zelva, "ZELVA"},
  };
};

}  // namespace dravik
