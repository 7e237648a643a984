/*
 * Builds the gear tab and wires its parts: the stage with places for two drivers, the gender
 * buttons, the skin swatches, and the drawer with the slot tabs and the item list. Create fills in
 * no player data; it hands the view references to its widgets, which the view sets up when the
 * first identity comes. Two components keep the result fitted afterwards: ShapeSwitch holds the
 * function that places everything for a wide or a tall screen, and DrawerFit sizes the drawer from
 * the area this leaves.
 */
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/two_panes.h"
#include "garage/gear/gear_tab_view.h"
#include "visuals/driver/driver_animations.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float SWATCH = 96;
constexpr float GENDER_W = 230, GENDER_H = 112;
constexpr Vec2 CELL{236, 292};  // one clothing item
constexpr float THUMB = 176;
constexpr float HANDLE = 64, TAB_ROW = 96;
// 64 + 96 + 292 + 40 = 492: the handle, the tab row and one row of items with some room. The
// shelf, the drawer's closed height and the stage's lower edge on a tall screen all build on it.
constexpr float DRAWER_CLOSED = HANDLE + TAB_ROW + CELL.y + 40;
constexpr float DRAWER_OPEN_MAX = 1180;
// Matches the wide placement in Create: a gap, the 112 high buttons, a gap, the 96 high swatches
// and a last gap, so 208 + 3 * GAP. Change the two together.
constexpr float CONTROLS_TOP = GENDER_H + SWATCH + 3 * GAP;  // landscape: the gender and skin rows above the drawer
constexpr float ITEM_GAP = 14;
constexpr int OPEN_COLUMNS = 3;  // the drawer's grid when pulled up

struct SlotTab {
  TargetType slot;
  const char* key;
};
constexpr SlotTab SLOT_TABS[] = {{TargetType::Helmet, "MENU_GEAR_HELMET"}, {TargetType::Jacket, "MENU_GEAR_JACKET"},
                                 {TargetType::Shirt, "MENU_GEAR_SHIRT"},   {TargetType::Pants, "MENU_GEAR_PANTS"},
                                 {TargetType::Gloves, "MENU_GEAR_GLOVES"}, {TargetType::Boots, "MENU_GEAR_BOOTS"}};

// Sizes the drawer to the space it has: how far it opens, and the pulled-up grid in the middle; the
// swatches stand in a row on a wide screen and in a column on a tall one.
class DrawerFit : public Component {
 public:
  Ref<ui::Rect> area;
  Ref<SwipeDrawer> drawer;
  Ref<ui::GridLayout> swatches;
  bool wide = false;

  void LateUpdate() override {
    if (!area || !drawer) return;
    // Comes before the size check below, because swatches added after the layout was built change
    // the count but not the area. With no children yet it still asks for one column, not zero.
    if (swatches) {
      int columns = wide ? std::max(1, static_cast<int>(swatches->Owner().ChildCount())) : 1;
      if (swatches->columns != columns) {
        swatches->columns = columns;
        ui::MarkLayoutDirty();
      }
    }
    Vec2 size = area->Size();
    // An area not laid out yet has no size; returning before `fitted` is stored makes a later
    // frame try again. The negative start value differs from a real size, so the first one is
    // taken.
    if ((size == fitted && wide == fittedWide) || size.x <= 0 || size.y <= 0) return;
    fitted = size;
    fittedWide = wide;
    float open = wide ? size.y - CONTROLS_TOP : size.y - 260;
    // A tall area 1200 high opens to 940; 1920 gives 1660, cut to 1180; 700 gives 440, raised to
    // the closed 492, so the drawer does not open lower than it closes.
    drawer->heightOpen = std::clamp(open, DRAWER_CLOSED, DRAWER_OPEN_MAX);
    float grid = OPEN_COLUMNS * CELL.x + (OPEN_COLUMNS - 1) * ITEM_GAP;
    // Three columns take 3 * 236 + 2 * 14 = 736. An area 1080 wide leaves 172 a side; at 760 the
    // 12 left over is raised to 16.
    float side = std::max(16.0f, (size.x - grid) / 2);
    drawer->paddingUpPosition = ui::Padding{.left = side, .right = side, .top = 4, .bottom = 16};
    drawer->Realign();
  }

 private:
  Vec2 fitted{-1};
  bool fittedWide = false;
};

// One gender's button: lit while chosen, quiet otherwise.
void GenderButton(ui::Node parent, const char* name, const char* key, Ref<Object>& selected, Ref<Object>& unselected,
                  Ref<ui::Button>& button, Callback<> onClick) {
  auto node = parent.Child(name);
  node.Size(GENDER_W, GENDER_H);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the touch area
  auto off = node.Panel("Unselected", palette::RAISED, RoundedSprite(RADIUS));
  off.Free().Fill();
  off.Text("Label", key, Sized(ButtonStyle(), 38, palette::MUTED, HAlign::Center)).Fill(8);
  auto on = node.Panel("Selected", palette::ACCENT, RoundedSprite(RADIUS));
  on.Free().Fill();
  on.Text("Label", key, Sized(ButtonStyle(), 38, palette::TEXT, HAlign::Center)).Fill(8);
  // Both looks fill the same area, and the widget shows one while it hides the other. These
  // references are the widget's own fields, filled here, so the widget has to exist before its
  // buttons.
  selected = on.Obj();
  unselected = off.Obj();
  button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.95f;
  *button->onClick += std::move(onClick);
}

// One clothing item: its thumbnail on a raised card over its name, ringed while worn, greyed with a
// lock while not unlocked.
Ref<ClothingItem> MakeItem(ui::Node parent) {
  auto node = parent.Child("Clothing");
  node.Size(CELL.x, CELL.y);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the touch area
  auto item = node.With<ClothingItem>();
  auto ring = node.Panel("Selected", palette::ACCENT, RoundedSprite(RADIUS));
  ring.Free().Fill(6);
  // The ring, face, thumbnail, name and lock panel take no touches, so a tap goes to the card's
  // own clear image, where the button sits.
  ring.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto face = node.Panel("Face", palette::RAISED, RoundedSprite(RADIUS - 4));
  face.Free().Fill(12);
  face.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto thumb = face.Child("Thumbnail");
  thumb.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).At(0, -14).Size(THUMB, THUMB);
  item->gearImage = thumb.With<ui::Image>();
  item->gearImage->SetRaycastTarget(false);
  item->icon = thumb.With<StreamedIcon>();
  item->nameLabel = face.Text("Name", "", Sized(CaptionStyle(), 28, palette::TEXT, HAlign::Center))
                        .Free()
                        .Anchor({0, 0}, {1, 0})
                        .Pivot(0.5f, 0)
                        .At(0, 10)
                        .Size(-16, 72);
  item->nameLabel->SetRaycastTarget(false);
  item->nameLabel->SetAutoSize(true, 20, 28);
  auto lock = node.Panel("Lock", palette::SUNKEN, RoundedSprite(30));
  lock.Free().Anchor({1, 1}, {1, 1}).Pivot(1, 1).At(-20, -20).Size(60, 60);
  lock.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  IconLabel(lock, "Icon", Icon::Lock, 34, palette::MUTED).Fill();
  item->rootLocked = lock.Obj();
  item->highlightedItems = {ring.Obj()};
  item->markerItem = AttentionMarkerItem::Create(node, {}, true);
  auto button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.94f;
  *button->onClick += item->Bind([i = item.Get()] { i->OnClick(); });
  item->SetSelected(false);
  item->Owner().SetActive(false);  // the list shows it once it is filled
  return item;
}

// The slot tab: its name, underlined while open.
void MakeSlotTab(ui::Node row, const SlotTab& slot) {
  auto node = row.Child(std::string("Tab_") + slot.key);
  node.Flex(1);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the touch area
  auto tab = node.With<ClothingTabButton>();
  tab->group = slot.slot;
  auto face = node.Panel("Face", palette::RAISED, RoundedSprite(22));
  face.Free().Fill();
  // Lies over the face, which stays shown. SetHighlighted switches just this panel, so it carries
  // its own copy of the label in a colour that reads on it.
  auto on = node.Panel("Highlight", palette::TEXT, RoundedSprite(22));
  on.Free().Fill();
  on.Text("Label", slot.key, Sized(ButtonStyle(), 30, palette::BACKGROUND, HAlign::Center)).Fill(6)->SetAutoSize(true, 18, 30);
  face.Text("Label", slot.key, Sized(ButtonStyle(), 30, palette::MUTED, HAlign::Center)).Fill(6)->SetAutoSize(true, 18, 30);
  tab->highlight = on.Obj();
  on.Obj()->SetActive(false);
  auto button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.95f;
  *button->onClick += tab->Bind([t = tab.Get()] { t->OnClick(); });
}

}  // namespace

Ref<GearTabView> GearTabView::Create(ui::Node body) {
  auto root = body.Child("GearTab");
  root.Fill();
  auto view = root.With<GearTabView>();

  // Both drivers stand on one podium, facing the camera; only one is shown.
  auto stage = MakeDisplayStage({.name = "GearTabStage", .place = STAGE_PLACE, .layer = LAYER, .target = RENDER_TARGET,
                                 .eyeAngles = {4, 0, 0}, .fieldOfView = 30, .background = palette::BACKGROUND,
                                 .podium = true, .subject = {1.4f, 2.25f}, .subjectCentre = {0, 1.02f, 0}});
  // Both drivers are created below this root, so switching or destroying it takes them along.
  view->previewObjects = {stage.root};
  for (auto [settings, gender] : {std::pair{&view->male, Gender::Male}, std::pair{&view->female, Gender::Female}}) {
    settings->gender = gender;
    settings->root = Object::Create(gender == Gender::Male ? "Male" : "Female", stage.root);
    // Both roots share one place and turn, so a change of gender swaps the drivers on the same
    // spot.
    settings->root->SetLocalPosition({0, STANDING_HIP_HEIGHT, 0});
    settings->root->SetLocalEulerAngles({0, 165, 0});
  }
  auto stagePane = root.Child("Stage");
  StagePicture(stagePane, "Picture", RENDER_TARGET).Fill();

  auto controls = root.Child("Controls");
  auto genders = controls.Grid("Gender", {.cell = {GENDER_W, GENDER_H}, .gap = {GAP, GAP}, .columns = 1});
  genders.With<ui::ContentSizeFitter>()->horizontal = ui::FitMode::PreferredSize;
  genders.With<ui::ContentSizeFitter>()->vertical = ui::FitMode::PreferredSize;
  auto genderWidget = genders.With<GenderSelectionWidget>();
  GenderButton(genders, "Male", "CHAR_SELECT_MALE", genderWidget->maleSelected, genderWidget->maleUnselected,
               genderWidget->maleButton, genderWidget->Bind([w = genderWidget.Get()] { w->OnClick_Male(); }));
  GenderButton(genders, "Female", "CHAR_SELECT_FEMALE", genderWidget->femaleSelected, genderWidget->femaleUnselected,
               genderWidget->femaleButton, genderWidget->Bind([w = genderWidget.Get()] { w->OnClick_Female(); }));
  view->genderWidget = genderWidget;

  auto swatches = controls.Grid("SkinTones", {.cell = {SWATCH, SWATCH}, .gap = {18, 18}, .columns = 1});
  auto fitter = swatches.With<ui::ContentSizeFitter>();
  fitter->horizontal = fitter->vertical = ui::FitMode::PreferredSize;
  view->skinToneWidget = swatches.With<SkinToneWidget>();
  view->skinToneWidget->itemParent = swatches.Obj();
  view->skinToneWidget->makeWidgetItem = [](ui::Node parent) { return IdentityWidgetItem::MakeRound(parent, SWATCH); };

  // The drawer: a handle to pull, the slot tabs, and the items of the open slot.
  auto shelf = controls.Panel("Drawer", palette::PANEL, RoundedSprite(RADIUS));
  // Anchored and pivoted at the bottom edge, so a greater height makes it grow upwards.
  shelf.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).FullWidth(DRAWER_CLOSED);
  auto drawer = shelf.With<SwipeDrawer>();
  drawer->shelfTransform = shelf.GetRect();
  drawer->heightClosed = DRAWER_CLOSED;
  // Stands until DrawerFit has seen a laid out area and sets the real limit.
  drawer->heightOpen = DRAWER_OPEN_MAX;
  drawer->items_y = 0;
  drawer->defaultColor = palette::LINE;
  drawer->highlightColor = palette::ACCENT;
  auto handle = shelf.Child("Handle");
  handle.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(HANDLE);
  handle.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the finger's hold
  auto grip = handle.Panel("Grip", palette::LINE, RoundedSprite(6));
  grip.Free().Anchor(ui::Align::Center).Size(140, 12);
  grip.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  drawer->highlightedImages = {grip.Obj()->Get<ui::Image>()};
  handle.With<SwipeDrawerDragDetector>()->swipeDrawer = drawer;
  drawer->handle = handle.Obj();
  view->swipeDrawer = drawer;

  auto tabRow = shelf.Row("Tabs", {.gap = 10, .padding = ui::Padding::Sides(16, 0), .stretch = true});
  tabRow.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(TAB_ROW - 12).At(0, -HANDLE);
  for (auto& slot : SLOT_TABS) MakeSlotTab(tabRow, slot);

  auto scrollNode = shelf.Child("Items");
  // The tabs use 84 of their 96, which leaves 12 free above the list. Closed, the list is 492 - 12
  // - 160 = 320 high, enough for one 292 high cell.
  scrollNode.Free().Anchor({0, 0}, {1, 1}).Offsets({0, 12}, {0, -(HANDLE + TAB_ROW)});
  scrollNode.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  scrollNode.With<ui::RectMask>();
  auto scroll = scrollNode.With<ui::ScrollView>();
  auto grid = scrollNode.Grid("Content", {.cell = CELL, .gap = {ITEM_GAP, ITEM_GAP}, .padding = ui::Padding::Sides(16, 4)});
  // Pinned at the top left and sized to what its cells need, the content can outgrow the view to
  // the right as a row or downwards as a grid.
  grid.Anchor({0, 1}, {0, 1}).Pivot(0, 1);
  auto gridFit = grid.With<ui::ContentSizeFitter>();
  gridFit->horizontal = gridFit->vertical = ui::FitMode::PreferredSize;
  scroll->content = grid.GetRect();
  drawer->gridLayout = grid.Obj()->Get<ui::GridLayout>();
  // The same padding the grid starts with. The pulled-up padding depends on the width, so
  // DrawerFit sets it.
  drawer->paddingDownPosition = ui::Padding::Sides(16, 4);
  drawer->SetScrollRect(scroll);

  auto tabs = shelf.With<ClothingTabs>();
  auto itemsView = shelf.With<ClothingItemsView>();
  itemsView->scrollRect = scroll;
  itemsView->itemsContainer = grid.Obj();
  itemsView->itemsCanvasGroup = grid.Obj()->GetOrAdd<ui::CanvasGroup>();
  itemsView->swipeDrawer = drawer;
  itemsView->clothingItemPrototype = MakeItem;
  // A pick goes from the list to the view, which dresses the driver and then hands it on to the
  // tabs; the list has no link to the tabs of its own.
  itemsView->onClothingSelected = view->Bind([v = view.Get()](const DataClothingItem& item) { v->OnClothingSelected(item); });
  tabs->itemsView = itemsView;
  tabs->defaultSelectedGroup = TargetType::Jacket;
  // Has to follow the MakeSlotTab loop: it gathers the buttons that stand below the shelf now, and
  // with none ClothingTabs::Initialize would return without opening a tab.
  tabs->CollectButtons();
  view->tabs = tabs;

  auto fit = root.With<DrawerFit>();
  fit->area = controls.GetRect();
  fit->drawer = drawer;
  fit->swatches = swatches.Obj()->Get<ui::GridLayout>();

  // Tall: the driver above the drawer between the gender buttons and the swatches. Wide: the driver on
  // the left, the choices on the right.
  auto shape = root.With<ShapeSwitch>();
  shape->place = [stagePane = stagePane.GetRect(), controls = controls.GetRect(), genders, swatches, fit,
                  genderGrid = genders.Obj()->Get<ui::GridLayout>()](bool wide) {
    // DrawerFit compares this with the shape it last fitted, so a change of shape refits the
    // drawer in its LateUpdate even if the area's size stays equal.
    fit->wide = wide;
    if (wide) {
      stagePane->SetAnchors({0, 0}, {0.5f, 1});
      stagePane->SetOffsets({0, 0}, {0, 0});
      controls->SetAnchors({0.5f, 0}, {1, 1});
      controls->SetOffsets({GAP, 0}, {-GAP, 0});
      genderGrid->columns = 2;
      genders.Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).At(0, -GAP);
      // The buttons end at GAP + 112 and one more gap puts the swatches here. Their row ends 96
      // lower, and the third gap of CONTROLS_TOP is kept free above the open drawer where the
      // height allows it.
      swatches.Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).At(0, -(2 * GAP + GENDER_H));
    } else {
      stagePane->SetAnchors({0, 0}, {1, 1});
      // 492 - 20 = 472: the picture reaches 20 under the closed drawer, so no bare strip shows at
      // the drawer's rounded top corners.
      stagePane->SetOffsets({0, DRAWER_CLOSED - 20}, {0, 0});
      controls->SetAnchors({0, 0}, {1, 1});
      controls->SetOffsets({0, 0}, {0, 0});
      genderGrid->columns = 1;
      genders.Anchor({0, 1}, {0, 1}).Pivot(0, 1).At(MARGIN, -MARGIN);
      swatches.Anchor({1, 1}, {1, 1}).Pivot(1, 1).At(-MARGIN, -MARGIN);
    }
  };
  return view;
}

}  // namespace dravik
