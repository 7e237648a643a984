// One resource value as a screen shows it: the display data of ResourceUtil's parse, and the picture
// that may stream in later, with an event that tells when it is there. A widget that shows the picture
// holds the subscription token, which keeps the visual alive until the picture comes and stops the
// delivery when the widget moves on to another value.
//
//   auto visual = ResourceVisual::Get(reward);
//   icon->Hold(visual->SubscribeSpriteStreamed(icon->GetStreamingCallback(true)));
#pragma once

#include <memory>
#include <optional>

#include "frontend/widgets/resources/resource_util.h"

namespace dravik {

class ResourceVisual : public ResourceDisplay, public std::enable_shared_from_this<ResourceVisual> {
 public:
  // A ready visual with nothing set for none.
  static std::shared_ptr<ResourceVisual> Get(const std::optional<ResourceValue>& resource);

  // Subscribes a handler (called at once when the picture is already there); dropping the token
  // unsubscribes it. The token keeps the visual alive.
  [[nodiscard]] std::shared_ptr<void> SubscribeSpriteStreamed(const ResourceSpriteCallback& handler);

  bool IsReady() const { return isReady; }
  bool IsLootbox() const { return type == ResourceType::LootboxClosed || type == ResourceType::LootboxOpen; }
  // The streamed picture when it came, else the placeholder.
  OptionalSprite CurrentSprite() const { return streamedSprite ? streamedSprite : placeholderSprite; }
  OptionalSprite SmallSprite() const { return smallSprite ? smallSprite : typeSprite; }
  const OptionalSprite& StreamedSprite() const { return streamedSprite; }

 private:
  ResourceVisual() = default;
  void OnStreamed(OptionalSprite sprite);

  OptionalSprite streamedSprite;
  bool isReady = false;
  Event<OptionalSprite> onSpriteStreamed;
};

}  // namespace dravik
