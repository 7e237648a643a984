// One call of the game API as a rule sees it: the player's state and notes loaded for the call, its
// parameters, the server time and the static data; and what it answers. A rule reads its request
// record with Read, changes the state in place and answers with an answer record; the server saves the
// state and the answer in the call's one transaction, or neither.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/api/wire.h"
#include "data/events/event_definition.h"
#include "data/player/player_identity.h"
#include "data/static/static_data_blob.h"
#include "engine/core/random.h"
#include "engine/io/json.h"
#include "server/core/content.h"
#include "server/core/player_notes.h"

namespace dravik::server {

class AccountStore;
class SamplePlayers;
class StockGhosts;
struct StoreCatalogue;

struct CallContext {
  const StaticDataBlob& data;
  int64_t now;             // Unix seconds
  std::string_view query;  // the raw query, "?" included; empty without one
  const Json& body;        // the parsed body (size- and depth-limited); null without a body
  PlayerIdentity& player;
  PlayerNotes& notes;
  AccountStore& store;  // for records shared between players (ghosts)
  int64_t playerRow;
  std::string baseUrl;  // "http://127.0.0.1:port/"
  const StockGhosts* stockGhosts = nullptr;  // the generator's recordings; none when the content has none
  Random* random = nullptr;                  // the server's random source
  const std::vector<DataEvent>* events = nullptr;  // the timed events on offer; none without an event list
  const std::vector<MessageTemplate>* messages = nullptr;  // the messages written on occasions; none without a list
  const SamplePlayers* samplePlayers = nullptr;  // the other players the server was seeded with; none without
  const StoreCatalogue* shop = nullptr;  // the store's offers and rules; none without a shop document

  // The call's request record, read by the record's own form. Bodies are read leniently (a missing
  // field keeps its default, which the rule checks; unknown names are ignored); a wrong type or an
  // unknown enumeration value is an error, with its reason in *error.
  template <api::HasForm R>
  std::optional<R> Read(std::string* error) const {
    using enum api::RequestForm;
    if constexpr (R::FORM == None) {
      return R{};
    } else if constexpr (R::FORM == Query) {
      return api::FromQuery<R>(query, error);
    } else {
      if (body.IsNull()) {
        if constexpr (R::FORM == Custom) return R{};
        *error = "a JSON body is required";
        return std::nullopt;
      }
      if constexpr (R::FORM == JsonArray) {
        auto* items = body.Items();
        if (!items || items->size() != 1) {
          *error = "expected an array of one record";
          return std::nullopt;
        }
        return json::FromTree<R>(items->front(), false, error);
      }
      return json::FromTree<R>(body, false, error);
    }
  }
};

struct CallAnswer {
  Json body;
  int httpStatus = 200;
  // A refusal on HTTP 200: x-status (custom_error, ignored, not_available, not_allowed), its reason and text.
  std::string status;
  std::string reason;
  std::string info;

  // A success: the answer record as its JSON.
  template <class A>
  static CallAnswer Ok(A answer) {
    return {json::ToTree(answer)};
  }
  // HTTP 400: a parameter is missing or wrong; nothing changes.
  static CallAnswer BadRequest(std::string why);
  // A refusal with an empty answer; nothing changes.
  static CallAnswer Refuse(std::string status, int code, std::string info = {});
  bool Refused() const { return httpStatus != 200 || !status.empty(); }
};

using CallRule = CallAnswer (*)(CallContext&);

struct CallRoute {
  std::string_view path;  // an endpoint of the shared catalogue
  CallRule rule;
  bool changesState;  // its answer is kept for replay and the state saved
};

// Every call the server answers (sign-up, login and downloads aside).
std::span<const CallRoute> Routes();
const CallRoute* FindRoute(std::string_view path);

}  // namespace dravik::server
