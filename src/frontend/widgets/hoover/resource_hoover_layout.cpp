/*
 * Builds the flight layer in code: a root with one parent for icons and one for labels, plus the
 * functions that make a single icon and a single label. Create hands these to the ResourceHoover,
 * whose OnEnable then fills its pool with them, so everything has to be in place before the root
 * is switched on. Persistent wraps Create to keep one layer across scene loads.
 */
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "toolbox/core/global_data.h"
#include "frontend/widgets/hoover/resource_hoover.h"

namespace dravik {
namespace {
constexpr float ICON_SIZE = 72;

Ref<ui::Text> Glyph(ui::Node parent, std::string name) {
  auto text = parent.Text(std::move(name), "", theme::IconStyle(ICON_SIZE))
                  .Free()
                  .Anchor(ui::Align::Center)
                  .Size(ICON_SIZE * 1.4f, ICON_SIZE * 1.4f);
  text->SetRaycastTarget(false);
  return text;
}

Ref<ui::Image> Picture(ui::Node parent, std::string name) {
  auto image = parent.Add<ui::Image>(std::move(name)).Free().Anchor(ui::Align::Center).Size(ICON_SIZE, ICON_SIZE);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

Ref<ResourceHooverItem> MakeItem(ui::Node parent) {
  auto node = parent.Child("Item");
  node.Free().Anchor(ui::Align::Center).Size(ICON_SIZE, ICON_SIZE);
  auto item = node.With<ResourceHooverItem>();
  item->image = Picture(node, "Image");
  item->imageAdditive = Picture(node, "Glow");
  item->glyph = Glyph(node, "Glyph");
  // Burst out in the first fifth, fly home over the rest, swell and settle, and glow as it leaves.
  item->explodeCurve = Curve{{0, 0, 0, 6}, {0.2f, 1, 0, 0}, {1, 0, -1.5f, 0}};
  // Stays at 0 for the first fifth, so the item leaves for the counter only when the burst is at
  // its widest: after 0.3 seconds of a 1.5 second flight.
  item->flyCurve = Curve{{0, 0, 0, 0}, {0.2f, 0, 0, 0}, {1, 1, 2.2f, 0}};
  item->scaleCurve = Curve{{0, 0.4f, 0, 6}, {0.2f, 1.2f, 0, 0}, {1, 0.8f, 0, 0}};
  // Used for targets that ask for it: the icon shrinks to nothing on landing, where scaleCurve
  // ends at 0.8.
  item->scaleToZeroCurve = Curve{{0, 0.4f, 0, 6}, {0.2f, 1.2f, 0, 0}, {1, 0, -2, 0}};
  item->alphaCurve = Curve{{0, 0.9f, 0, 0}, {0.5f, 0.2f, 0, 0}, {1, 0.6f, 0, 0}};
  return item;
}

Ref<ResourceHooverAmountItem> MakeAmount(ui::Node parent) {
  auto row = parent.Row("Amount", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  row.Free().Anchor(ui::Align::Center).Size(600, 120);
  auto amount = row.With<ResourceHooverAmountItem>();
  auto style = theme::HeadingStyle();
  auto label = row.Literal("Label", "", style);
  label->SetRaycastTarget(false);
  auto icon = row.Text("Icon", "", theme::IconStyle(80));
  icon->SetRaycastTarget(false);
  auto picture = row.Add<ui::Image>("Picture").Size(80, 80);
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  amount->labels = {label};
  amount->icons = {icon};
  amount->pictures = {picture};
  return amount;
}
}  // namespace

Ref<ResourceHoover> ResourceHoover::Create(std::string name) {
  // Above the header's counters, below the tooltip; it never takes a touch.
  auto root = ui::Node::Root(std::move(name), GetSortOrder(SortId::MenuHeader) + 10);
  // Kept inactive while it is put together. Enabled too early, the component would mark itself
  // initialized with an empty pool and nothing would ever fly.
  root.Obj()->SetActive(false);
  if (auto raycaster = root.Obj()->Get<ui::Raycaster>()) Object::Destroy(Ref<Component>(raycaster));
  auto loot = root.Child("Loot");
  loot.Fill();
  auto amounts = root.Child("Amounts");
  amounts.Free().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).Size(0, 0).At(0, 160);
  auto hoover = root.With<ResourceHoover>();
  hoover->lootParent = loot.GetRect();
  hoover->amountParent = amounts.GetRect();
  hoover->itemPrototype = MakeItem;
  hoover->amountPrototype = MakeAmount;
  // Ends at 0.8 so that the largest gain just meets the icon limit: 0.8 * 60 = 48, plus the base
  // of 12, is 60.
  hoover->normalizationCurve = Curve{{0, 0, 0, 1.6f}, {1, 0.8f, 0, 0}};
  root.Obj()->SetActive(true);
  return hoover;
}

Ref<ResourceHoover> ResourceHoover::Persistent() {
  // Returns whichever layer is registered, including one made through Create directly, which this
  // call does not mark as persistent.
  if (auto existing = Instance()) return existing;
  auto hoover = Create();
  GlobalData::KeepPersistent(hoover->OwnerRef());
  return hoover;
}

}  // namespace dravik
