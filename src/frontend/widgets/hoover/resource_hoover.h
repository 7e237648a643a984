// Gained resources in the menus fly as a burst of small icons into the counter of their resource,
// under a "+amount" label. Watchers (hoover_helper.h) notice gains by comparing each refreshed server
// record with what they last accounted for and queue them here; the header counters ask how much is
// still in flight so that they count up only when the icons arrive.
//
//   ResourceHoover::Require().Activate(ResourceValue::Create(ResourceType::SoftCurrency, "250"));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "frontend/widgets/counters/hoover_resource_target.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class Page;

// How a resource looks in flight when it has no pictures: its icon glyph and colour.
struct HooverVisual {
  std::string icon;  // the glyph in the icon font
  Color color = Color::White();
  bool tinted = false;  // the colour also tints the flying icons
  static HooverVisual Of(ResourceType type);
};

// One flying icon. It flies the resource's sprite sheet frame by frame (a turning coin, say) and lands
// as its icon; a resource without pictures flies as its glyph of the icon font.
class ResourceHooverItem : public Component {
 public:
  Ref<ui::Image> image;          // the picture
  Ref<ui::Image> imageAdditive;  // the same picture over it, fading by the alpha curve
  Ref<ui::Text> glyph;           // the icon font's glyph, for a resource without pictures
  Curve explodeCurve, flyCurve, scaleCurve, scaleToZeroCurve, alphaCurve;

  // An empty sheet flies the icon alone; with no icon either, the glyph.
  void Init(Ref<ui::Rect> parent, std::vector<ui::Sprite> sprites, Ref<HooverResourceTarget> target, Color iconColor,
            std::optional<ui::Sprite> icon, std::string fallbackGlyph, Random& random);
  // True when the flight is over.
  bool UpdateItem(float deltaTime);
  float Timer() const { return timer; }
  int SpriteFrame() const { return spriteFrame; }
  bool FliesPicture() const { return !hooverSprites.empty(); }
  Ref<HooverResourceTarget> Target() const { return hooverTarget; }

 private:
  void ShowFrame(int frame);  // -1: the icon
  void ShowPictures(bool on);

  std::optional<ui::Sprite> hooverIcon;
  std::vector<ui::Sprite> hooverSprites;
  std::string hooverGlyph;
  Ref<HooverResourceTarget> hooverTarget;
  float timer = 0;
  float randomTime = 1.6f;
  int spriteFrame = 0;
  Vec2 targetPos{0}, randomStart{0}, randomPos{0};
  bool shown = false;
};

// The "+amount" label of a gain, with the resource's icon: its picture, or its glyph without one.
class ResourceHooverAmountItem : public Component {
 public:
  std::vector<Ref<ui::Text>> labels;
  std::vector<Ref<ui::Text>> icons;
  std::vector<Ref<ui::Image>> pictures;

  void SetText(const std::string& text, const std::string& glyph, const std::optional<ui::Sprite>& picture, Color color,
               bool colorIcon);
};

class ResourceHoover : public Singleton<ResourceHoover> {
 public:
  static constexpr int MINIMUM_HOOVER_ITEMS = 1;
  static constexpr int MAXIMUM_HOOVER_ITEMS = 60;
  static constexpr int MINIMUM_VALUE_TO_NORMALIZE = 12;
  static constexpr int MAXIMUM_NORMALIZATION_VALUE_CASH = 40000;
  static constexpr int MAXIMUM_NORMALIZATION_VALUE_GOLD = 4000;
  static constexpr int MAXIMUM_NORMALIZATION_VALUE_OTHER = 1000;
  static constexpr int POOL_SIZE = 180;
  static constexpr float AMOUNT_LABEL_SECONDS = 3;

  enum class QueueState { None = 0, Push = 1, Modified = 2 };
  struct QueuedItem {
    ResourceValue item;
    QueueState state = QueueState::Modified;
  };
  struct HooverBatch {
    ResourceType type = ResourceType::Undefined;
    int64_t amount = 0;
    size_t itemCount = 0;
    std::vector<Ref<ResourceHooverItem>> activeItems;
    bool IsDone() const { return activeItems.empty(); }
    // At least one icon has landed.
    bool IsReady() const { return activeItems.size() < itemCount; }
  };

  // The flight layer on its own canvas above the pages, with its pool, label and curves.
  static Ref<ResourceHoover> Create(std::string name = "ResourceHoover");
  // The one flight layer of the run, made on first use and kept across scene loads (and dropped by a
  // game reload), so that a gain noticed during a race flies once the menu is back.
  static Ref<ResourceHoover> Persistent();

  // Scene data.
  std::function<Ref<ResourceHooverItem>(ui::Node parent)> itemPrototype;
  std::function<Ref<ResourceHooverAmountItem>(ui::Node parent)> amountPrototype;
  Ref<ui::Rect> lootParent;
  Ref<ui::Rect> amountParent;
  Curve normalizationCurve;
  std::vector<std::string> flightScenes{"scene_MainMenu"};  // the scenes whose loading lets icons fly
  // Whether a rewarded video plays now (the ad manager's seam; none: never).
  static inline std::function<bool()> blockedByAd;

  // Queues a gain; ignored before the pool exists, while hidden, or when it gains nothing.
  void Activate(ResourceValue item);
  // The count a gain adds: the number, or a car's blueprint count; 0 when it cannot be read.
  static int64_t AmountOf(const ResourceValue& item);
  void HideHoover(bool hide) { hideHoover = hide; }
  static bool IsHoovering(ResourceType type);
  static int64_t GetHooverResourceAmount(ResourceType type);
  bool HooverBlocked() const;
  static int GetMaxValue(ResourceType type);
  int GetNormalizedValue(ResourceType type, int64_t value) const;

  bool Initialized() const { return initialized; }
  const std::vector<QueuedItem>& Queue() const { return hooverItemQueue; }
  const std::vector<HooverBatch>& ActiveBatches() const { return activeBatches; }
  int FreeItems() const;

  void OnSceneChanged(const std::string& scene, LoadMode mode);
  void OnPageChanged(Ref<Page> page);
  void OnTransitionStateChanged(bool scene, bool transitioning);

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartItemHoover(const ResourceValue& item);
  Ref<ResourceHooverItem> GetFromPool();
  Task task_DestroyLater(Ref<Object> object, float seconds);

  bool initialized = false;
  bool hideHoover = false;
  bool blockedByScene = false, blockedByPage = false, blockedByTransition = false;
  std::vector<QueuedItem> hooverItemQueue;
  std::vector<Ref<ResourceHooverItem>> itemPool;
  std::vector<HooverBatch> activeBatches;
};

}  // namespace dravik
