/*
 * Creates the page's node tree and the widgets that fill it. Create builds the fixed frame, a tab
 * bar followed by three sideways scrolling rows, and stores their containers on the view. Open
 * later calls MakeTabButton and fills the rows through MakeItem; both return wired but empty
 * components, which need their Initialize call before they stand for a tab or an item.
 */
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "garage/upgrade/car_customization_view.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float THUMB = 170;
constexpr float SWATCH = 92;

// A clipped row that scrolls sideways; returns its content row.
ui::Node SideScroller(ui::Node parent, std::string name, float height, Ref<Object>& root, Ref<ui::ScrollView>& scroll) {
  auto view = parent.Child(std::move(name));
  view.Size(-1, height);
  // An invisible panel over the whole row, so that a drag can also start in the gaps between
  // items.
  view.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  view.With<ui::RectMask>();
  scroll = view.With<ui::ScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;
  auto row = view.Row("Items", {.gap = 14, .padding = ui::Padding::Sides(8, 6), .align = ui::Align::Left, .stretch = false});
  // Pinned to the left edge with its pivot there, the row grows to the right as the fitter widens
  // it to its items; the zero size delta keeps it as high as the view.
  row.Anchor({0, 0}, {0, 1}).Pivot(0, 0.5f);
  row.GetRect()->SetSizeDelta({0, 0});
  row.GetRect()->SetAnchoredPosition({0, 0});
  row.With<ui::ContentSizeFitter>()->horizontal = ui::FitMode::PreferredSize;
  scroll->content = row.GetRect();
  root = view.Obj();
  return row;
}

}  // namespace

Ref<CarCustomizationView> CarCustomizationView::Create(ui::Node box) {
  auto root = box.Column("Customize", {.gap = 14, .stretch = true});
  root.Free().Fill();
  auto view = root.With<CarCustomizationView>();
  view->customizationPanel = root.Obj();
  auto tabs = root.Row("Tabs", {.gap = 12, .stretch = true});
  tabs.Size(-1, 84).Flex(-1, 0);
  view->customizationTabsContainer = tabs.Obj();
  auto paints = SideScroller(root, "PaintScroll", THUMB + 70, view->paintScrollview, view->paintScroll);
  view->paintItemsContainer = paints.Obj();
  auto decals = SideScroller(root, "DecalScroll", THUMB + 70, view->decalScrollview, view->decalScroll);
  view->decalItemsContainer = decals.Obj();
  // The colour row stays up on both tabs and is not scrolled back on a tab change, so its root and
  // scroll view are not kept on the view.
  Ref<Object> colourRoot;
  Ref<ui::ScrollView> colourScroll;
  auto colours = SideScroller(root, "ColorScroll", SWATCH + 30, colourRoot, colourScroll);
  view->colorItemsContainer = colours.Obj();
  return view;
}

Ref<CarCustomizationTabButton> CarCustomizationView::MakeTabButton(CustomizationType type) {
  auto node = ui::Node(customizationTabsContainer).Child(type == CustomizationType::Decal ? "TabDecal" : "TabPaint");
  node.Flex(1);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the button's touch area
  auto b = node.With<CarCustomizationTabButton>();
  // Both looks fill the same button and start visible; SetActiveStatus leaves one of them showing.
  auto off = node.Panel("Deselected", palette::PANEL, RoundedSprite(22));
  off.Free().Fill();
  auto on = node.Panel("Selected", palette::TEXT, RoundedSprite(22));
  on.Free().Fill();
  b->deselectedObject = off.Obj();
  b->selectedObject = on.Obj();
  auto button = node.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.95f;
  *button->onClick += dravik::Bind(b.Get(), &CarCustomizationTabButton::OnClick);
  b->tabNameText = node.Text("Name", "", Sized(ButtonStyle(), 36)).Free().Fill();
  b->tabNameText->SetAlign(HAlign::Center);
  b->attentionMarker = AttentionMarkerItem::Create(node, {}, true);
  return b;
}

Ref<CarCustomizationItem> CarCustomizationView::MakeItem(Ref<Object> container, bool color, const std::string& name) {
  float size = color ? SWATCH : THUMB;
  auto node = ui::Node(container).Child(name);
  node.Size(size, color ? size : size + 40);
  node.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the item's touch area
  auto item = node.With<CarCustomizationItem>();
  // Must be set before Initialize, which takes the swatch or the thumbnail path by it.
  item->isColor = color;
  item->canvasGroup = node.With<ui::CanvasGroup>();
  auto selector = node.Panel("Selector", palette::ACCENT, RoundedSprite(color ? size / 2 : 22));
  selector.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(size, size);
  selector.Obj()->SetActive(false);
  item->selector = selector.Obj();
  // The face is 12 smaller than the selector and set 6 lower, leaving a rim of 6. For a swatch of
  // 92 that is a radius of 46 around one of 40, two circles.
  auto face = node.Panel("Face", palette::RAISED, RoundedSprite(color ? size / 2 - 6 : 18));
  face.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -6).Size(size - 12, size - 12);
  // Each kind gets just its own parts, so the other kind's references stay unset and the item's
  // methods test for them.
  if (color) {
    item->image = face.Obj()->Get<ui::Image>();
  } else {
    auto thumb = face.Child("Thumbnail");
    thumb.Free().Fill(10);
    thumb.With<ui::Image>();
    item->streamedIcon = thumb.With<StreamedIcon>();
    item->titleText = node.Text("Title", "", Sized(CaptionStyle(), 26)).Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(size, 36);
    item->titleText->SetAlign(HAlign::Center);
  }
  auto lock = IconLabel(node, "Lock", Icon::Lock, color ? 40 : 54, palette::TEXT);
  lock.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(size, size);
  item->lockImage = lock.Obj();
  item->button = node.With<ui::Button>();
  item->button->useColors = false;
  item->button->pressScale = 0.93f;
  *item->button->onClick += dravik::Bind(item.Get(), &CarCustomizationItem::OnClick_Button);
  return item;
}

}  // namespace dravik
