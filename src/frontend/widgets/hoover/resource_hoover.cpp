/*
 * Takes queued gains and plays them as a label and a burst of icons that fly to the counter of
 * their resource. Activate puts a gain in the queue, and Update starts it once nothing blocks the
 * layer, then moves the icons of the running batches. Icons come from a fixed pool in which an
 * inactive object is a free one, so taking and returning an icon is a matter of switching it on
 * and off. Scene, page and transition events set the blocking flags. Counters can ask for amounts
 * that are queued or still in flight.
 */
#include "frontend/widgets/hoover/resource_hoover.h"

#include "frontend/pages/messages/messages_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/ui_sounds.h"
#include "engine/core/world.h"
#include "engine/ui/theme.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/resources/resource_util.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik {

HooverVisual HooverVisual::Of(ResourceType type) {
  using enum ResourceType;
  using theme::Icon;
  switch (type) {
    case SoftCurrency: return {theme::IconText(Icon::Coin), Color::Rgb(0xffc83d)};
    case HardCurrency: return {theme::IconText(Icon::Gem), Color::Rgb(0x5ad1ff)};
    case Reputation: return {theme::IconText(Icon::Star), Color::Rgb(0xffe27a)};
    case VictoryPoint: return {theme::IconText(Icon::Trophy), Color::Rgb(0xff7a1a), true};
    case Blueprint: return {theme::IconText(Icon::Car), Color::Rgb(0x00bbff), true};
    case SeasonPoint: return {theme::IconText(Icon::Trophy), Color::Rgb(0xad48fa)};
    case GarageToken: return {theme::IconText(Icon::Check), Color::Rgb(0x3ccb7f)};
    case LootboxClosed:
    case LootboxOpen: return {theme::IconText(Icon::Gift), Color::Rgb(0xf2b01e)};
    default: return {theme::IconText(Icon::Star), Color::White()};
  }
}

// --- one flying icon ---

void ResourceHooverItem::Init(Ref<ui::Rect> parent, std::vector<ui::Sprite> sprites, Ref<HooverResourceTarget> target,
                              Color iconColor, std::optional<ui::Sprite> icon, std::string fallbackGlyph,
                              Random& random) {
  hooverIcon = std::move(icon);
  hooverSprites = std::move(sprites);
  // Has to come before FliesPicture is asked, because that looks at the sprite list alone: an icon
  // without a sheet becomes a sheet of one frame.
  if (hooverSprites.empty() && hooverIcon) hooverSprites.push_back(*hooverIcon);
  hooverGlyph = std::move(fallbackGlyph);
  hooverTarget = target;
  // A random first frame keeps the icons of a burst from turning in step.
  spriteFrame = FliesPicture() ? random.Range(0, static_cast<int>(hooverSprites.size())) : 0;
  shown = false;
  ShowPictures(false);
  ShowFrame(spriteFrame);
  if (image) image->SetColor(iconColor);
  if (glyph) glyph->SetColor(iconColor);
  // A negative timer is a delay during which the icon stays hidden, so a burst leaves over up to
  // half a second. With -0.3 and a flight time of 1.6 the icon lands about 1.9 seconds after the
  // start.
  timer = random.Range(-0.5f, 0.0f);
  randomTime = random.Range(1.4f, 1.8f);
  // The landing spot is worked out once, in the parent's coordinates; a counter that moves later
  // is not followed. Without a usable rect the icon flies to the parent's origin.
  targetPos = Vec2(0);
  if (target && parent)
    if (auto rect = target->RectTransform())
      targetPos = parent->ScreenToLocal(rect->ScreenRect().Center()).value_or(Vec2(0));
  float radius = random.Range(80.0f, 130.0f);
  Vec2 direction = random.InsideUnitCircle();
  float length = glm::length(direction);
  // A direction of almost no length cannot be normalized without dividing by about zero, so such
  // an icon gets no burst offset.
  direction = length <= 0.00001f ? Vec2(0) : direction / length;
  randomPos = radius * direction;
  // The start lies on the same ray as the burst, at a tenth of its radius: 10 units out for a
  // radius of 100.
  randomStart = 0.1f * radius * direction;
}

void ResourceHooverItem::ShowPictures(bool on) {
  bool picture = FliesPicture();
  for (auto& i : {image, imageAdditive})
    if (i) i->SetEnabled(on && picture);
  if (glyph) glyph->SetEnabled(on && !picture);
}

void ResourceHooverItem::ShowFrame(int frame) {
  if (!FliesPicture()) {
    if (glyph) glyph->SetText(hooverGlyph);
    return;
  }
  // Without an icon the first frame of the sheet stands in for it. The check above guarantees that
  // this frame exists.
  const auto& sprite = frame >= 0 ? hooverSprites[static_cast<size_t>(frame)] : hooverIcon.value_or(hooverSprites[0]);
  for (auto& i : {image, imageAdditive})
    if (i) i->SetSprite(sprite);
}

bool ResourceHooverItem::UpdateItem(float deltaTime) {
  timer += deltaTime;
  if (timer < 0) return false;
  if (!shown) {
    shown = true;
    ShowPictures(true);
  }
  // The sheet turns by one frame per update for the first 70% of the flight, then the icon takes
  // over: with a flight time of 1.5 the switch comes at 1.05 seconds.
  if (timer < 0.7f * randomTime) {
    if (FliesPicture()) spriteFrame = (spriteFrame + 1) % static_cast<int>(hooverSprites.size());
    ShowFrame(spriteFrame);
  } else {
    ShowFrame(-1);
  }
  float t = timer / randomTime;
  // Two movements add up: the burst shifts the graphics inside the item, while the item itself
  // travels from its start to the counter.
  Vec2 burst = randomPos * explodeCurve.Evaluate(t);
  for (auto graphic : {Ref<ui::Graphic>(image), Ref<ui::Graphic>(imageAdditive), Ref<ui::Graphic>(glyph)})
    if (graphic) graphic->GetRect().SetAnchoredPosition(burst);
  Vec2 at = randomStart + (targetPos - randomStart) * flyCurve.Evaluate(t);
  if (auto rect = Owner().Get<ui::Rect>()) rect->SetLocalPosition({at.x, at.y, 0});
  bool toZero = hooverTarget && hooverTarget->ScaleToZero();
  float scale = toZero ? scaleToZeroCurve.Evaluate(t) : scaleCurve.Evaluate(t);
  for (auto graphic : {Ref<ui::Graphic>(image), Ref<ui::Graphic>(imageAdditive), Ref<ui::Graphic>(glyph)})
    if (graphic) graphic->Owner().SetLocalScale(Vec3(scale));
  if (imageAdditive) imageAdditive->SetAlpha(alphaCurve.Evaluate(t));
  return timer > randomTime;
}

void ResourceHooverAmountItem::SetText(const std::string& text, const std::string& glyph,
                                       const std::optional<ui::Sprite>& picture, Color color, bool colorIcon) {
  for (auto& l : labels)
    if (l) {
      l->SetText(text);
      l->SetColor(color);
    }
  // White leaves a picture in its own colours. A glyph takes the given colour even when colorIcon
  // is false.
  Color iconColor = colorIcon || !picture ? color : Color::White();
  for (auto& i : icons)
    if (i) {
      i->SetText(glyph);
      i->SetColor(iconColor);
      // The picture and the glyph exclude each other: one is switched on exactly when the other is
      // switched off.
      i->Owner().SetActive(!picture);
    }
  for (auto& p : pictures)
    if (p) {
      if (picture) p->SetSprite(*picture);
      p->SetColor(iconColor);
      p->Owner().SetActive(picture.has_value());
    }
}

// --- the animator ---

void ResourceHoover::OnEnable() {
  // Enabling the layer again must not subscribe the handlers twice or add a second pool.
  if (initialized) return;
  World::Get().Scenes().onSceneLoaded.Add(Bind(&ResourceHoover::OnSceneChanged));
  PageManager::onPageChange.Add(Bind(&ResourceHoover::OnPageChanged));
  FullScreenFader::onTransitionStateChange.Add(Bind(&ResourceHoover::OnTransitionStateChanged));
  // Both must be set before the layer is first enabled, because the pool is filled here once and
  // not topped up later.
  if (itemPrototype && lootParent) {
    for (int i = 0; i < POOL_SIZE; ++i) {
      auto item = itemPrototype(ui::Node(lootParent->OwnerRef()));
      if (!item) break;
      item->Owner().SetActive(false);
      itemPool.push_back(item);
    }
  }
  initialized = true;
}

void ResourceHoover::OnDestroy() {
  Singleton::OnDestroy();
  itemPool.clear();
  activeBatches.clear();
  hooverItemQueue.clear();
}

// Blueprint and import part gains are queued as JSON, so their count has to be parsed out; other
// types hold the number itself.
int64_t ResourceHoover::AmountOf(const ResourceValue& item) {
  IdValue<int32_t> pair;
  if (item.ID() == ResourceType::Blueprint) return ResourceUtil::TryParseIdValue(item, pair) ? pair.value : 0;
  DataImportPart part;
  if (item.ID() == ResourceType::ImportPart) return ResourceUtil::TryParseImportPart(item, part) ? part.partsCount : 0;
  return item.ValueAsInteger();
}

void ResourceHoover::Activate(ResourceValue item) {
  // A gain of nothing (or a value that cannot be read) would fly one icon under "+0".
  if (!initialized || hideHoover || AmountOf(item) <= 0) return;
  hooverItemQueue.push_back({std::move(item), QueueState::Modified});
}

bool ResourceHoover::IsHoovering(ResourceType type) {
  auto hoover = Instance();
  if (!hoover) return false;
  // A batch stops counting here when its first icon lands, although GetHooverResourceAmount still
  // reports its full amount until the last one has landed.
  for (auto& b : hoover->activeBatches)
    if (b.type == type && !b.IsReady()) return true;
  for (auto& q : hoover->hooverItemQueue)
    if (q.state != QueueState::None && q.item.ID() == type) return true;
  return false;
}

int64_t ResourceHoover::GetHooverResourceAmount(ResourceType type) {
  auto hoover = Instance();
  if (!hoover) return 0;
  using enum ResourceType;
  // Other types report 0 even while their icons fly.
  if (type != SoftCurrency && type != HardCurrency && type != VictoryPoint && type != Reputation) return 0;
  int64_t sum = 0;
  for (auto& b : hoover->activeBatches)
    if (b.type == type) sum += b.amount;
  // An entry marked None has been handed to StartItemHoover but may still be in the list, so
  // counting it could add the same gain twice.
  for (auto& q : hoover->hooverItemQueue)
    if (q.state != QueueState::None && q.item.ID() == type) sum += AmountOf(q.item);
  return sum;
}

// Holds back the start of queued gains; icons already in flight keep moving.
bool ResourceHoover::HooverBlocked() const {
  return blockedByScene || blockedByPage || blockedByTransition || (blockedByAd && blockedByAd()) ||
         MessagesManager::HoldsGains();
}

int ResourceHoover::GetMaxValue(ResourceType type) {
  if (type == ResourceType::SoftCurrency) return MAXIMUM_NORMALIZATION_VALUE_CASH;
  if (type == ResourceType::HardCurrency) return MAXIMUM_NORMALIZATION_VALUE_GOLD;
  return MAXIMUM_NORMALIZATION_VALUE_OTHER;
}

// Small gains fly one icon per unit, so 8 gives 8 icons. Above 12 the share of the type's maximum
// goes through the curve: 20000 soft currency of 40000 gives x = 0.5, and the curve's value there
// times 60 is added to 12. The result is kept between 1 and 60.
int ResourceHoover::GetNormalizedValue(ResourceType type, int64_t value) const {
  int64_t count = value;
  if (value > MINIMUM_VALUE_TO_NORMALIZE) {
    float x = std::clamp(static_cast<float>(value) / static_cast<float>(GetMaxValue(type)), 0.0f, 1.0f);
    count = MINIMUM_VALUE_TO_NORMALIZE +
            static_cast<int64_t>(std::nearbyint(normalizationCurve.Evaluate(x) * MAXIMUM_HOOVER_ITEMS));
  }
  return static_cast<int>(std::clamp<int64_t>(count, MINIMUM_HOOVER_ITEMS, MAXIMUM_HOOVER_ITEMS));
}

int ResourceHoover::FreeItems() const {
  int free = 0;
  for (auto& i : itemPool)
    if (i && !i->Owner().ActiveInHierarchy()) ++free;
  return free;
}

void ResourceHoover::OnSceneChanged(const std::string& scene, LoadMode mode) {
  // Additive loads leave the flag as it was; only a single load decides whether this is a flight
  // scene.
  if (mode == LoadMode::Single)
    blockedByScene = std::find(flightScenes.begin(), flightScenes.end(), scene) == flightScenes.end();
}

void ResourceHoover::OnPageChanged(Ref<Page> page) { blockedByPage = page && page->BlockHoover(); }

void ResourceHoover::OnTransitionStateChanged(bool, bool transitioning) { blockedByTransition = transitioning; }

void ResourceHoover::Update() {
  if (!hooverItemQueue.empty()) {
    // Copies: starting an item may queue nothing, but keep the pass over a stable list.
    for (size_t i = 0; i < hooverItemQueue.size(); ++i) {
      auto& q = hooverItemQueue[i];
      if (q.state == QueueState::Modified) {
        // A new gain spends one update in this step, so it starts in a later update at the
        // earliest. While the layer is blocked it waits in Push and is not lost.
        q.state = QueueState::Push;
      } else if (q.state == QueueState::Push && !HooverBlocked()) {
        q.state = QueueState::None;
        auto item = q.item;
        StartItemHoover(item);
      }
    }
    std::erase_if(hooverItemQueue, [](const QueuedItem& q) { return q.state == QueueState::None; });
  }
  float dt = World::Get().Timing().deltaTime;
  // Both loops run backwards so that erasing an element does not shift one that is still to be
  // visited.
  for (size_t b = activeBatches.size(); b-- > 0;) {
    auto& items = activeBatches[b].activeItems;
    for (size_t i = items.size(); i-- > 0;) {
      auto item = items[i];
      if (!item || item->UpdateItem(dt)) {
        // Switching the item off is what returns it to the pool.
        if (item) item->Owner().SetActive(false);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    // Also removes a batch that never had an icon, in the same update that started it. Its amount
    // then no longer counts as in flight.
    if (items.empty()) activeBatches.erase(activeBatches.begin() + static_cast<std::ptrdiff_t>(b));
  }
}

Task ResourceHoover::task_DestroyLater(Ref<Object> object, float seconds) {
  co_await Seconds{seconds};
  // The label may already be gone after the wait, for example together with the layer.
  if (object) Object::Destroy(object);
}

// Switching the item on claims it, so the next call finds another one. The result is empty when
// all of the up to 180 items are flying, which three full bursts of 60 can bring about.
Ref<ResourceHooverItem> ResourceHoover::GetFromPool() {
  for (auto& i : itemPool)
    if (i && !i->Owner().ActiveInHierarchy()) {
      i->Owner().SetActive(true);
      return i;
    }
  return {};
}

void ResourceHoover::StartItemHoover(const ResourceValue& item) {
  auto type = item.ID();
  auto visual = ResourceVisual::Get(item);
  auto glyph = HooverVisual::Of(type);
  int64_t amount = AmountOf(item);
  // A visual colour with zero alpha counts as not set and gives way to the glyph's colour.
  Color color = visual->color.a > 0 ? visual->color : glyph.color;
  std::optional<ui::Sprite> icon = visual->typeSprite ? visual->typeSprite : visual->placeholderSprite;
  auto sheet = visual->spriteSheet.value_or(std::vector<ui::Sprite>{});
  // Pictures carry their own colours: only league points and blueprints are tinted. A glyph has none,
  // so it always flies in its colour.
  bool pictures = icon || !sheet.empty();
  Color tint = !pictures || type == ResourceType::VictoryPoint || type == ResourceType::Blueprint ? color
                                                                                                  : Color::White();
  int count = GetNormalizedValue(type, std::llabs(amount));
  UISounds::Play(AudioEnum::HooverGeneric);
  if (amountPrototype && amountParent) {
    auto label = amountPrototype(ui::Node(amountParent->OwnerRef()));
    if (label) {
      label->SetText("+" + std::to_string(amount), glyph.icon, icon, color, type == ResourceType::Blueprint);
      StartTask(task_DestroyLater(label->OwnerRef(), AMOUNT_LABEL_SECONDS));
    }
  }
  HooverBatch batch{.type = type, .amount = amount};
  // Without a landing spot nothing flies: the batch is dropped with its label alone.
  if (auto target = HooverResourceTarget::GetResourceTarget(type)) {
    for (int i = 0; i < count; ++i) {
      auto flying = GetFromPool();
      // With the pool used up the burst is simply smaller; the label and the batch keep the full
      // amount.
      if (!flying) break;
      flying->Init(lootParent, sheet, target, tint, icon, glyph.icon, World::Get().Rng());
      batch.activeItems.push_back(flying);
    }
  }
  // Taken after the loop, from the icons really obtained. If 40 were wanted and the pool gave 25,
  // storing 40 would make IsReady true before anything had landed.
  batch.itemCount = batch.activeItems.size();
  activeBatches.push_back(std::move(batch));
}

}  // namespace dravik
