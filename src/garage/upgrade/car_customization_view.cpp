/*
 * Runs the paint and decal page from opening to closing. Open reads the car's unlocks and current
 * choices from the identity, builds the tab buttons, swatches and thumbnails from the static
 * catalogue, then marks the current choices. A tap goes from the item through its callback to
 * RefreshItemSelection, which moves the selection and hands the choice to ChangeCustomization as a
 * deferred request; a colour tap also retints the thumbnails. The open tab decides which thumbnail
 * list and which colour type are in use, so both must be set before anything is selected.
 */
#include "garage/upgrade/car_customization_view.h"

#include <algorithm>

#include "data/api/requests/car.h"
#include "data/enums/enum_text.h"
#include "engine/render/render_features.h"
#include "engine/text/collation.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/upgrade/upgrade_box.h"
#include "garage/upgrade/upgrade_data.h"
#include "online/connection_manager.h"
#include "online/refresh_handler.h"
#include "toolbox/core/searchable_scene_object.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

CustomizationType ColorTypeOf(CustomizationType tab) {
  return tab == CustomizationType::Decal ? CustomizationType::DecalColor : CustomizationType::PaintColor;
}

// A swatch whose colour does not parse still shows, in a random opaque colour.
Color RandomColor(Random& random) {
  auto channel = [&] { return static_cast<float>(random.Range(0, 255)) / 255.0f; };
  // The initialisers of one declaration run left to right, so red, green and blue take successive
  // draws and the same generator state gives the same colour.
  float r = channel(), g = channel(), b = channel();
  return {r, g, b, 1};
}

}  // namespace

// --- Items ---

void CarCustomizationItem::Initialize(std::string id, const DataCarCustomizationItem& data, bool isLocked,
                                      std::function<void(const std::string&)> clickCallback, Random& random) {
  // Also runs on an item already in use: OnTabButtonClicked turns the first swatch into another
  // default this way. The id, data, callback and lock look are replaced, while the selected flag
  // and the selector stay as they were until the next Select or Deselect.
  itemID = std::move(id);
  itemData = data;
  onClick = std::move(clickCallback);
  itemLocked = isLocked;
  if (lockImage) lockImage->SetActive(isLocked);
  if (canvasGroup) canvasGroup->alpha = isLocked ? 0.5f : 1;
  if (isColor) {
    if (titleText) titleText->Owner().SetActive(false);
    auto colour = data.data ? Color::Parse(*data.data) : std::nullopt;
    // The generator is drawn from only when no colour parses, so swatches with a valid colour do
    // not shift the random colours of the others.
    if (image) image->SetColor(colour ? *colour : RandomColor(random));
    return;
  }
  if (titleText) {
    auto* blob = upgrade::Blob();
    auto tag = blob ? blob->carCustomizations.GetNameTag(itemID) : std::nullopt;
    titleText->SetKey(tag.value_or(""));
  }
  auto address = data.ThumbnailAddress();
  if (streamedIcon) {
    streamedIcon->Owner().SetActive(address.has_value());
    if (address) streamedIcon->InitializeAddressable(*address, std::nullopt, true);
  }
}

void CarCustomizationItem::OnClick_Button() {
  if (itemLocked)
    TooltipManager::Show(std::nullopt, itemData.IsUnique() ? "MENU_UNLOCK_HINT_UNIQUE" : "MENU_UNLOCK_HINT_DECAL", {});
  else if (onClick)
    onClick(itemID);
  // A tap counts as seen even on a locked item. The marker may be held under either category, so
  // the id is cleared from both.
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Customization, {itemID});
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Customization_Unique, {itemID});
}

void CarCustomizationItem::Select() {
  selected = true;
  if (button) button->SetInteractable(false);  // touching the chosen item again sends nothing
  if (selector) selector->SetActive(true);
}

void CarCustomizationItem::Deselect() {
  selected = false;
  // Locked items become touchable too, so that a tap can still show how to unlock them.
  if (button) button->SetInteractable(true);
  if (selector) selector->SetActive(false);
}

void CarCustomizationItem::Colorize(const std::string& color) {
  if (isColor || !streamedIcon) return;
  if (auto c = Color::Parse(color)) streamedIcon->SetColor(*c);
}

// --- Tab buttons ---

void CarCustomizationTabButton::Initialize(CustomizationType t, std::function<void(CustomizationType)> onClicked,
                                           const std::string& carId) {
  type = t;
  onButtonClicked = std::move(onClicked);
  if (tabNameText) tabNameText->SetKey(type == CustomizationType::Decal ? TYPE_DECAL : TYPE_PAINT);
  if (!attentionMarker) return;
  std::vector<AttentionDetails> details{{AttentionCategory::Customization, EnumText(type)}};
  // The Decal tab also carries one detail per listed decal: with two ids it holds three details,
  // the tab's own and one for each id.
  if (auto* blob = upgrade::Blob(); blob && type == CustomizationType::Decal)
    for (auto& id : blob->carCustomizations.GetFilteredIds(carId, CustomizationType::Decal, true))
      details.push_back({AttentionCategory::Customization_Unique, id});
  attentionMarker->SetDetails(std::move(details));
}

void CarCustomizationTabButton::OnClick() {
  if (onButtonClicked) onButtonClicked(type);
}

void CarCustomizationTabButton::SetActiveStatus(bool active) {
  if (selectedObject) selectedObject->SetActive(active);
  if (deselectedObject) deselectedObject->SetActive(!active);
  if (tabNameText) tabNameText->SetColor(active ? Color(0, 0, 0, 1) : Color::White());
}

// --- The page ---

void CarCustomizationView::Open(const DataCarConfig& car, const PlayerIdentity& identity) {
  carData = car;
  auto* blob = upgrade::Blob();
  // Borrowed from the static data, not owned. Without the data it is null, and Open stops after
  // the tabs and the identity.
  customizationConfigs = blob ? &blob->carCustomizations : nullptr;
  Owner().SetActive(true);
  if (customizationPanel) customizationPanel->SetActive(true);
  tabButtons.clear();
  if (customizationTabsContainer) customizationTabsContainer->DestroyChildren();
  for (auto type : {CustomizationType::Paint, CustomizationType::Decal}) {
    auto b = MakeTabButton(type);
    b->Initialize(type, [this](CustomizationType t) { OnTabButtonClicked(t); }, car.id);
    tabButtons.push_back(b);
  }
  currentCustomizationTypeTab = tabButtons.front()->Type();
  currentCustomizationTypeColor = ColorTypeOf(currentCustomizationTypeTab);
  // A fresh start: never the last car's choices and unlocks, even before this car's state is read.
  unlockedItems.clear();
  currentCustomizations.clear();
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler =
      RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) { OnIdentity(id); }));
  // With a handler the identity reaches OnIdentity through its callback; the one passed in serves
  // only when no handler was made.
  if (!refreshHandler) OnIdentity(&identity);
  if (!customizationConfigs) return;

  // Both lists are made while shown, so that their thumbnails start streaming; then the decals hide.
  if (decalScrollview) decalScrollview->SetActive(true);
  if (paintScrollview) paintScrollview->SetActive(true);
  // Lock states are taken from unlockedItems as the items are made, and the thumbnail sort uses
  // them too, which is why the identity step comes first.
  CreateColorItems();
  paintItems = CreateTextureItems(paintItemsContainer, CustomizationType::Paint);
  decalItems = CreateTextureItems(decalItemsContainer, CustomizationType::Decal);
  if (decalScrollview) decalScrollview->SetActive(false);
  if (paintScroll) paintScroll->SetNormalizedPosition({0, 0});
  for (auto& b : tabButtons) b->SetActiveStatus(b->Type() == currentCustomizationTypeTab);
  SetInitialSelection(CustomizationType::Paint, paintItems);
  SetInitialSelection(CustomizationType::Decal, decalItems);
  SetInitialSelection(currentCustomizationTypeColor, colorItems);
  TintThumbnails();
  upgrade::FireBox(boxAnimator, "Full");
  SetOpenLook(true);
}

void CarCustomizationView::SetOpenLook(bool open) {
  // Close, DisableView and OnDisable may ask for the same state in turn; repeats end here. The
  // flag changes before the camera is looked for, so the panels dim or return even when there is
  // no camera.
  if (open == lookOpen) return;
  lookOpen = open;
  for (auto& group : fadeCanvasGroups)
    if (group) group->alpha = open ? FADE_ALPHA : 1.0f;
  auto camera = MenuCameraController::HasInstance() ? MenuCameraController::Instance()->SceneCamera() : Ref<Camera>();
  if (!camera) return;
  camera->SetFeature(RenderFeatures::DEPTH_OF_FIELD, open);
  if (open) FocusOnCar();
}

void CarCustomizationView::FocusOnCar() {
  auto camera = MenuCameraController::HasInstance() ? MenuCameraController::Instance()->SceneCamera() : Ref<Camera>();
  auto car = SearchableSceneObject::Find("PlayerDisplay");
  if (!camera || !car) return;
  // With the camera 6 m from the car the focus distance is 8.5 m and, with a range of 6 m, full
  // blur begins at 14.5 m.
  float distance = glm::distance(camera->Owner().Position(), car->Position());
  camera->featureSettings.SetFloat("focusDistance", distance + FOCUS_BEHIND_CAR);
  camera->featureSettings.SetFloat("focusRange", FOCUS_RANGE);
  camera->featureSettings.SetFloat("blurRadius", BLUR_RADIUS);
}

void CarCustomizationView::Update() {
  // The camera may still be moving to the page's view.
  if (lookOpen) FocusOnCar();
}

void CarCustomizationView::OnIdentity(const PlayerIdentity* identity) {
  if (!identity) return;
  // A missing identity or car state leaves both maps as they are, which right after the reset in
  // Open means empty: only defaults count as unlocked then.
  auto* state = identity->FindCarState(carData.id);
  if (!state) return;
  currentCustomizations = state->CurrentCustomizationsMapped();
  unlockedItems = state->AvailableCustomizationsMapped();
}

void CarCustomizationView::Close() {
  SetOpenLook(false);
  if (customizationPanel) customizationPanel->SetActive(false);
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  // Cleared so that a later OnDisable or Open does not destroy the same handler again.
  refreshHandler = {};
  Owner().SetActive(false);
}

void CarCustomizationView::OnDisable() {
  // The upgrade page hides with this page open: nothing stays dimmed or blurred behind it.
  SetOpenLook(false);
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
}

void CarCustomizationView::DisableView() {
  SetOpenLook(false);
  if (customizationPanel) customizationPanel->SetActive(false);
  Owner().SetActive(false);
}

bool CarCustomizationView::IsItemUnlocked(const std::string& id, const DataCarCustomizationItem& item) const {
  // Defaults need no entry in the unlock list. Other items must be listed under their own type; a
  // type absent from the map means locked.
  if (item.isDefault) return true;
  auto it = unlockedItems.find(item.Type());
  return it != unlockedItems.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end();
}

bool CarCustomizationView::SuitableDefault(const DataCarCustomizationItem& item, CustomizationType type) const {
  return item.Type() == type && item.isDefault && (!item.carId || *item.carId == carData.id);
}

void CarCustomizationView::CreateColorItems() {
  if (colorItemsContainer) colorItemsContainer->DestroyChildren();
  colorItems.clear();
  auto& items = customizationConfigs->items;
  // The tab's own default leads the row, and OnTabButtonClicked relies on that when it changes
  // colorItems.front(). The shared default colours, the unlocked colours and the locked ones
  // follow in that order.
  for (auto& [id, item] : items)
    if (SuitableDefault(item, currentCustomizationTypeColor)) CreateAndAddColorItem(id);
  // A gap after the car's own default colour.
  auto spacer = ui::Node(colorItemsContainer).Child("Spacer");
  spacer.Size(12, 90);
  // The spacer is added after the swatches made so far and then moved: to index 1, behind the
  // first default, or to 0 when there is none.
  spacer.Obj()->SetSiblingIndex(static_cast<int>(std::min<size_t>(1, colorItems.size())));
  for (auto& [id, item] : items)
    if (SuitableDefault(item, CustomizationType::Color)) CreateAndAddColorItem(id);
  std::vector<std::string> unlockedColors;
  if (auto it = unlockedItems.find(CustomizationType::Color); it != unlockedItems.end()) unlockedColors = it->second;
  for (auto& id : unlockedColors) CreateAndAddColorItem(id);
  for (auto& [id, item] : items)
    if (item.Type() == CustomizationType::Color && !item.isDefault && (!item.carId || *item.carId == carData.id) &&
        std::find(unlockedColors.begin(), unlockedColors.end(), id) == unlockedColors.end())
      CreateAndAddColorItem(id);
}

void CarCustomizationView::CreateAndAddColorItem(const std::string& id) {
  auto* item = customizationConfigs->GetCustomizationItem(id);
  if (!item) return;  // gone from the catalogue: no item
  auto swatch = MakeItem(colorItemsContainer, true, "Color_" + id);
  swatch->Initialize(id, *item, IsItemLocked(id, *item), [this](const std::string& i) { OnColorItemClicked(i); }, random);
  colorItems.push_back(swatch);
}

std::vector<Ref<CarCustomizationItem>> CarCustomizationView::CreateTextureItems(Ref<Object> container,
                                                                                 CustomizationType type) {
  if (container) container->DestroyChildren();
  auto ids = customizationConfigs->GetFilteredIds(carData.id, type, false);
  auto& catalogue = *customizationConfigs;
  auto name = [&](const std::string& id) { return LocalizationHelper::Find(catalogue.GetNameTag(id).value_or("")); };
  // The rules apply in turn and the first difference decides: ids missing from the catalogue go
  // last, items for which IsEmpty holds go first, then unlocked ones, then unique ones. An
  // unlocked ordinary decal therefore stands before a locked unique one.
  std::sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
    auto* ia = catalogue.GetCustomizationItem(a);
    auto* ib = catalogue.GetCustomizationItem(b);
    if (!ia || !ib) return ia != nullptr && ib == nullptr;
    if (ia->IsEmpty() != ib->IsEmpty()) return ia->IsEmpty();
    bool ua = IsItemUnlocked(a, *ia), ub = IsItemUnlocked(b, *ib);
    if (ua != ub) return ua;
    if (ia->IsUnique() != ib->IsUnique()) return ia->IsUnique();
    // By the names players read, the same in every language setting: not capitals first.
    int byName = text::Collate(name(a), name(b));
    // Equal names fall back to the id, so that the order is fixed: std::sort keeps no order among
    // equals.
    return byName != 0 ? byName < 0 : a < b;
  });
  std::vector<Ref<CarCustomizationItem>> made;
  for (auto& id : ids) {
    auto* item = catalogue.GetCustomizationItem(id);
    if (!item) continue;
    auto thumb = MakeItem(container, false, id);
    thumb->Initialize(id, *item, IsItemLocked(id, *item), [this](const std::string& i) { OnTextureItemClicked(i); }, random);
    made.push_back(thumb);
  }
  return made;
}

// Marks what the car wears, or a default when the identity names nothing for this type. It passes
// initialSelection as true, so opening the page or changing tabs sends no request.
void CarCustomizationView::SetInitialSelection(CustomizationType type, const std::vector<Ref<CarCustomizationItem>>& items) {
  std::string id;
  if (auto it = currentCustomizations.find(type); it != currentCustomizations.end()) {
    id = it->second;
  } else {
    for (auto& [itemId, item] : customizationConfigs->items)
      if (SuitableDefault(item, type)) id = itemId;  // the last suitable default
  }
  RefreshItemSelection(items, id, type, true);
}

void CarCustomizationView::RefreshItemSelection(const std::vector<Ref<CarCustomizationItem>>& items,
                                                const std::string& id, CustomizationType type, bool initialSelection) {
  // Noted before the empty check, so an empty colour id also replaces the old one, and
  // TintThumbnails then does nothing.
  if (type == CustomizationType::DecalColor || type == CustomizationType::PaintColor) selectedColorId = id;
  if (id.empty()) return;
  for (auto& item : items) {
    if (!item) continue;
    // The loop does not stop at the match, so that the previous choice is released wherever it
    // stands. An id found in no item deselects them all and sends nothing.
    if (item->ID() != id) {
      item->Deselect();
      continue;
    }
    item->Select();
    // The type is the slot being changed, not the item's own type: a shared Color swatch tapped on
    // the Decal tab goes out as DecalColor.
    if (!initialSelection) ChangeCustomization(id, type);
  }
}

void CarCustomizationView::ChangeCustomization(const std::string& id, CustomizationType type) {
  // A car being looked at is never painted: its choice would be refused and the flush would fail.
  if (type == CustomizationType::Color || !upgrade::Owns(carData.id)) return;
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  manager->DeferWebRequest(
      request::CarModifications::Customize({.carId = carData.id, .customizationId = id, .typeId = type}));
}

void CarCustomizationView::OnTextureItemClicked(const std::string& id) {
  RefreshItemSelection(TextureItems(), id, currentCustomizationTypeTab, false);
}

void CarCustomizationView::OnColorItemClicked(const std::string& id) {
  RefreshItemSelection(colorItems, id, currentCustomizationTypeColor, false);
  TintThumbnails();
}

void CarCustomizationView::OnTabButtonClicked(CustomizationType type) {
  for (auto& b : tabButtons) b->SetActiveStatus(b->Type() == type);
  // TextureItems chooses its list by this field, so it has to change before the selection and
  // tinting below.
  currentCustomizationTypeTab = type;
  currentCustomizationTypeColor = ColorTypeOf(type);
  if (customizationConfigs && !colorItems.empty()) {
    // The row is kept across tabs; just its first swatch is given the new tab's default. Defaults
    // are never locked, hence the plain false.
    for (auto& [id, item] : customizationConfigs->items)
      if (SuitableDefault(item, currentCustomizationTypeColor)) {
        colorItems.front()->Initialize(id, item, false, [this](const std::string& i) { OnColorItemClicked(i); }, random);
        break;
      }
  }
  if (customizationConfigs) {
    SetInitialSelection(type, TextureItems());
    SetInitialSelection(currentCustomizationTypeColor, colorItems);
  }
  TintThumbnails();
  if (decalScrollview) decalScrollview->SetActive(type == CustomizationType::Decal);
  if (paintScrollview) paintScrollview->SetActive(type != CustomizationType::Decal);
  if (paintScroll) paintScroll->SetNormalizedPosition({0, 0});
  if (decalScroll) decalScroll->SetNormalizedPosition({0, 0});
}

// Just the open tab's thumbnails are tinted; the other tab's are done when it opens. A colour
// entry without data leaves the present tint.
void CarCustomizationView::TintThumbnails() {
  if (!customizationConfigs || selectedColorId.empty()) return;
  auto* item = customizationConfigs->GetCustomizationItem(selectedColorId);
  if (!item || !item->data) return;
  for (auto& thumb : TextureItems())
    if (thumb) thumb->Colorize(*item->data);
}

}  // namespace dravik
