#include "frontend/widgets/resources/resource_visual.h"

namespace dravik {

std::shared_ptr<ResourceVisual> ResourceVisual::Get(const std::optional<ResourceValue>& resource) {
  std::shared_ptr<ResourceVisual> visual(new ResourceVisual());
  if (!resource) {
    visual->isReady = true;
    return visual;
  }
  // A picture that loads later reaches the visual only while something still holds it.
  std::weak_ptr<ResourceVisual> weak = visual;
  auto parsed = ResourceUtil::ParseGeneric(&*resource, ResourceSpriteCallback([weak](OptionalSprite sprite) {
    if (auto v = weak.lock()) v->OnStreamed(std::move(sprite));
  }));
  // The parse may already have called back (a placeholder picture): keep what it delivered.
  bool ready = visual->isReady;
  auto streamed = visual->streamedSprite;
  static_cast<ResourceDisplay&>(*visual) = std::move(parsed);
  visual->isReady = ready;
  visual->streamedSprite = std::move(streamed);
  return visual;
}

void ResourceVisual::OnStreamed(OptionalSprite sprite) {
  streamedSprite = std::move(sprite);
  isReady = true;
  onSpriteStreamed.Invoke(streamedSprite);
}

std::shared_ptr<void> ResourceVisual::SubscribeSpriteStreamed(const ResourceSpriteCallback& handler) {
  auto self = shared_from_this();
  if (!handler) return self;
  auto id = onSpriteStreamed.Add(handler);
  if (isReady) handler(streamedSprite);
  return std::shared_ptr<void>(nullptr, [self, id](void*) { self->onSpriteStreamed.Remove(id); });
}

}  // namespace dravik
