// The steps of the first-time flow, in order; X_Complete ends it.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "toolbox/json_fields.h"

namespace dravik {

// A step of the first-time flow.
// The letter before each name is the step's place in the flow, as in its name on the wire.
// NOLINTBEGIN(readability-identifier-naming)
enum class FtueState : int32_t {
  Undefined = 0,
  A_TutorialTrack_1 = 1,
  A_TutorialTrack_2 = 2,
  B_CharacterSelect = 3,
  C_1_SelectCar = 4,
  C_2_UnlockCar = 5,
  D_PvPFirst = 6,
  F_License = 7,
  F_PvPSecond = 8,
  G_CarUpgrade = 9,
  H_PvPThird = 10,
  I_AnyRaceFirst = 11,
  J_DirtLeague = 12,
  K_DailyTrack = 13,
  L_AnyRaceSecond = 14,
  M_SpecialOffer = 15,
  N_PvPLeague = 16,
  X_Complete = 17,
};
// NOLINTEND(readability-identifier-naming)

template <>
struct json::EnumStrings<FtueState> {
  static constexpr std::pair<FtueState, std::string_view> TABLE[] = {
      {FtueState::Undefined, "UNDEFINED"},
      {FtueState::A_TutorialTrack_1, "A_TUTORIAL_TRACK_1"},
      {FtueState::A_TutorialTrack_2, "A_TUTORIAL_TRACK_2"},
      {FtueState::B_CharacterSelect, "B_CHARACTER_SELECT"},
      {FtueState::C_1_SelectCar, "C_1_SELECT_CAR"},
      {FtueState::C_2_UnlockCar, "C_2_UNLOCK_CAR"},
      {FtueState::D_PvPFirst, "D_PVP_FIRST"},
      {FtueState::F_License, "F_LICENSE"},
      {FtueState::F_PvPSecond, "F_PVP_SECOND"},
      {FtueState::G_CarUpgrade, "G_CAR_UPGRADE"},
      {FtueState::H_PvPThird, "H_PVP_THIRD"},
      {FtueState::I_AnyRaceFirst, "I_ANY_RACE_FIRST"},
      {FtueState::J_DirtLeague, "J_DIRT_LEAGUE"},
      {FtueState::K_DailyTrack, "K_DAILY_TRACK"},
      {FtueState::L_AnyRaceSecond, "L_ANY_RACE_SECOND"},
      {FtueState::M_SpecialOffer, "M_SPECIAL_OFFER"},
      {FtueState::N_PvPLeague, "N_PVP_LEAGUE"},
      {FtueState::X_Complete, "X_COMPLETE"},
  };
};

}  // namespace dravik
