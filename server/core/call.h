// One call of the game API as a rule sees it: the player's state and notes loaded for the call, its
// parameters, the server time and the static data; and what it answers. A rule changes the state in
// place; the server saves it and the answer in the call's one transaction, or neither.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "engine/io/json.h"
#include "server/core/player_notes.h"

namespace dravik::server {

class AccountStore;

struct CallContext {
  const StaticDataBlob& data;
  int64_t now;  // Unix seconds
  const std::map<std::string, std::string>& query;
  const Json& body;  // null without a body
  PlayerIdentity& player;
  PlayerNotes& notes;
  AccountStore& store;  // for records shared between players (ghosts)
  int64_t playerRow;
  std::string baseUrl;  // "http://127.0.0.1:port/"

  // A query value; empty when absent.
  std::string Query(std::string_view key) const;
};

struct CallAnswer {
  Json body;
  int httpStatus = 200;
  // A refusal on HTTP 200: x-status (custom_error, ignored, not_available, not_allowed), its reason and text.
  std::string status;
  std::string reason;
  std::string info;

  static CallAnswer Ok(Json body) { return {std::move(body)}; }
  static CallAnswer Empty() { return {Json::MakeObject()}; }
  // HTTP 400: a parameter is missing or wrong; nothing changes.
  static CallAnswer BadRequest(std::string why);
  static CallAnswer Refuse(std::string status, int code, std::string info = {});
  bool Refused() const { return httpStatus != 200 || !status.empty(); }
};

using CallRule = CallAnswer (*)(CallContext&);

struct CallRoute {
  std::string_view path;
  CallRule rule;
  bool changesState;  // its answer is kept for replay and the state saved
};

// Every call the server answers (sign-up, login and downloads aside).
std::span<const CallRoute> Routes();
const CallRoute* FindRoute(std::string_view path);

// Reads a record from the request body or a query value; 400 text in *error on failure.
template <class T>
std::optional<T> BodyAs(const CallContext& call, std::string* error) {
  if (call.body.IsNull()) {
    *error = "a JSON body is required";
    return std::nullopt;
  }
  return json::FromTree<T>(call.body, true, error);
}

}  // namespace dravik::server
