// The player's messages: each new one is delivered once, its rewards given as it is delivered.
#include "data/api/answers/account.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"

namespace dravik::server {

CallAnswer NewMessages(CallContext& call) {
  answer::GetPlayerMessages a;
  for (auto& m : call.notes.messages) {
    if (m.delivered) continue;
    m.delivered = true;
    m.rewards = OpenLootboxes(std::move(m.rewards), call.data, call.random);
    GrantRewards(call.player, m.rewards);
    DataPlayerMessageItem item;
    item.titleTag = m.titleTag;
    item.contentTag = m.textTag;
    item.imageAddress = m.imageAddress;
    if (!m.rewards.empty()) item.rewards = Rewards(m.rewards);
    a.messages.push_back({m.id, {std::move(item)}});
  }
  a.inventory = Holdings(call.player);
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
