// How a driver looks: gender, skin tone and clothing per slot.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "data/assembly/target_type.h"
#include "data/common/color_data.h"
#include "data/enums/enum_text.h"
#include "data/enums/gender.h"

namespace dravik {

class Random;

struct DataAvatarState {
  std::string gender;    // wire name of a Gender
  std::string skinTone;  // RRGGBB, no '#'
  std::map<std::string, std::string> clothing;  // slot key -> clothing item id

  // No gender, no skin tone, no clothing: a car shown without its driver.
  static DataAvatarState Dummy() { return {}; }
  // An avatar from a slot-to-item map and a skin colour; a random Male or Female without a gender.
  static DataAvatarState GenerateNonAvatarData(const std::map<TargetType, std::string>& clothing, const Color& skinTone,
                                               std::optional<Gender> gender, Random& random);

  Gender GetGender() const { return ParseEnum<Gender>(gender); }
  Color SkinTone() const { return ColorFromString(skinTone); }
  std::map<TargetType, std::string> Clothing() const { return SwapToTargetKeys(clothing); }
  bool operator==(const DataAvatarState&) const = default;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("gender", gender, Optional)("skinTone", skinTone, Optional)("clothing", clothing, Optional);
  }
};

}  // namespace dravik
