/*
 * Converts typed looks into the text form that DataAvatarState stores.
 */
#include "data/player/avatar_state.h"

#include "engine/core/random.h"

namespace dravik {

DataAvatarState DataAvatarState::GenerateNonAvatarData(const std::map<TargetType, std::string>& clothing,
                                                       const Color& skinTone, std::optional<Gender> gender,
                                                       Random& random) {
  DataAvatarState state;
  // The argument of value_or is evaluated even when a gender is given, so each call draws from
  // random once.
  Gender g = gender.value_or(random.Chance(0.5f) ? Gender::Male : Gender::Female);
  state.gender = EnumText(g);
  state.skinTone = ColorToRrggbb(skinTone);
  state.clothing = SwapToStringKeys(clothing);
  return state;
}

}  // namespace dravik
