/*
 * Writes the loot box claim by hand, because the shape of its body depends on whether an id is
 * set.
 */
#include "data/api/requests/team.h"

namespace dravik::request {

api::WireRequest TeamBoardLootboxClaim::Wire() const {
  api::WireRequest wire;
  wire.contentType = std::string(api::CONTENT_TYPE_JSON);
  // This branch ignores the reward ids, even when the list is filled.
  if (lootboxId.empty()) {
    wire.body = "{}";
  } else {
    Json body = Json::MakeObject();
    body.Set("lootboxId", Json(lootboxId));
    Json ids = Json::MakeArray();
    for (auto& id : unclaimedMissionRewardIds) ids.Push(Json(id));
    body.Set("unclaimedMissionRewardIds", std::move(ids));
    wire.body = body.Dump();
  }
  return wire;
}

}  // namespace dravik::request
