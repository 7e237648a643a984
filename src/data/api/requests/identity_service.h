// Requests to the identity service: token validation and refresh, and its policy list.
#pragma once

#include <string>

#include "data/api/wire.h"

namespace dravik::request {

struct IdrunAccessTokenRequest {
  static constexpr auto FORM = api::RequestForm::JsonBody;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::string access_token;

  void Describe(json::Fields& f) { f("access_token", access_token); }
};

// Also sends the raw id token as "Authorization" (no scheme word).
struct IdrunRefreshRequest {
  static constexpr auto FORM = api::RequestForm::Custom;
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  std::string refresh_token;
  std::string id_token;
  // NOLINTEND(readability-identifier-naming)

  api::WireRequest Wire() const;
  void Describe(json::Fields& f) { f("refresh_token", refresh_token)("id_token", id_token); }
};

// Headers only.
struct IdrunPolicyRequest {
  static constexpr auto FORM = api::RequestForm::Custom;

  api::WireRequest Wire() const { return {.headers = {{"Accept", "application/vnd.velmora.idrun-v16+json"}}}; }
  void Describe(json::Fields&) {}
};

}  // namespace dravik::request
