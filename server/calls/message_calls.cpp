// The player's messages: each new one is delivered once, its rewards given as it is delivered.
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {

CallAnswer NewMessages(CallContext& call) {
  Json messages = Json::MakeArray();
  for (auto& m : call.notes.messages) {
    if (m.delivered) continue;
    m.delivered = true;
    GrantRewards(call.player, m.rewards);
    Json item = Json::MakeObject();
    item.Set("titleTag", m.titleTag);
    item.Set("contentTag", m.textTag);
    item.Set("rewards", RewardsJson(m.rewards));
    Json items = Json::MakeArray();
    items.Push(std::move(item));
    Json message = Json::MakeObject();
    message.Set("id", m.id);
    message.Set("items", std::move(items));
    messages.Push(std::move(message));
  }
  Json a = Json::MakeObject();
  a.Set("messages", std::move(messages));
  a.Set("inventory", InventoryJson(call.player));
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
