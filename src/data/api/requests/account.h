// Requests of sign-up, login and the player's profile.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "data/api/wire.h"
#include "data/assembly/target_type.h"
#include "data/common/color_data.h"
#include "data/enums/gender.h"
#include "data/player/player_identity.h"

namespace dravik::request {

struct Signup {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::string metadata;

  void Describe(json::Fields& f) { f("metadata", metadata); }
};

// The login's three query pairs, and the identity token as a fourth when there is one.
struct Login {
  static constexpr auto FORM = api::RequestForm::Custom;
  std::string deviceLinkToken;
  std::string idrunToken;
  std::string clientVersion;
  std::string clientPlatform;  // Undefined, Editor, iOS or Android

  api::WireRequest Wire() const;
  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("deviceLinkToken", deviceLinkToken)("idrunToken", idrunToken, Optional)("clientVersion", clientVersion)(
        "clientPlatform", clientPlatform);
  }
};

struct PlayerCardData {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string publicId;

  void Describe(json::Fields& f) { f("publicId", publicId); }
};

// A profile change. Empty parts are left out; kept back and merged with later changes until flushed.
struct UpdateIdentity {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  std::optional<std::string> name;
  std::optional<std::string> selectedCar;
  std::optional<std::string> gender;    // wire name of a Gender
  std::optional<std::string> skinTone;  // RRGGBB, upper-case, no '#'
  std::optional<std::string> iconId;
  std::optional<std::string> badgeId;
  std::optional<std::map<std::string, std::string>> clothing;  // slot key -> item id

  static UpdateIdentity Create(std::string name, std::string selectedCar, std::optional<Gender> gender,
                               std::optional<Color> skinTone, const std::map<TargetType, std::string>& clothing,
                               std::string iconId, std::string badgeId);
  // This (newer) change merged over an older one: each newer non-empty part wins, clothing slots merge.
  UpdateIdentity CombinedWith(const UpdateIdentity& older) const;
  // Applies the change to the cached identity before the server answers.
  void RefreshCachedData(PlayerIdentity& identity) const;

  void Describe(json::Fields& f) {
    f("name", name)("selectedCar", selectedCar)("gender", gender)("skinTone", skinTone)("iconId", iconId)(
        "badgeId", badgeId)("clothing", clothing);
  }
};

}  // namespace dravik::request
