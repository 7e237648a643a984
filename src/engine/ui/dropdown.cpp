/*
 * Holds a chosen option and builds the list of options anew at each opening. Open creates a
 * separate canvas under the root canvas, with a full-screen blocker and a panel of rows, and the
 * reference to it doubles as the open state. A click on the blocker only closes the list; a click
 * on a row also goes through SetValue, which updates the caption and reports a real change.
 * Options edited while the list is open show in it only after it is opened again.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace dravik::ui {

void Dropdown::Start() { ShowCaption(); }

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
  // Out-of-range values are clamped, so 7 with three options becomes 2; with no options the value
  // is 0.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  bool changed = v != value;
  value = v;
  // Refreshed even when the value is the same, since the option's text may have been edited, and
  // before the event, so listeners find the caption up to date.
  ShowCaption();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::ShowCaption() {
  if (caption && value >= 0 && value < static_cast<int>(options.size()))
    caption->SetText(options[static_cast<size_t>(value)]);
}

void Dropdown::OnPointerClick(PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsOpen())
    Close();
  else
    Open();
}

void Dropdown::OnDisable() {
  // The list hangs under the root canvas, not under this object, so disabling the control would
  // not take it away.
  Close();
  Selectable::OnDisable();
}

void Dropdown::Close() {
  Object::Destroy(list);
  // Cleared by hand so that IsOpen is false as soon as this returns.
  list = {};
}

void Dropdown::Open() {
  if (IsOpen() || options.empty()) return;
  Ref<Canvas> rootCanvas = Owner().GetInParent<Canvas>();
  while (rootCanvas && !rootCanvas->IsRoot()) rootCanvas = rootCanvas->Owner().Parent()->GetInParent<Canvas>();
  // Nothing has been created yet, so without a canvas above the dropdown simply stays closed.
  if (!rootCanvas) return;
  Rect& rootRect = *rootCanvas->Get<Rect>();
  // The list covers the screen on a canvas of its own: a blocker that closes it, and the panel.
  list = Object::Create("DropdownList", rootCanvas->OwnerRef());
  auto listRect = list->Add<Rect>();
  listRect->Fill();
  auto canvas = list->Add<Canvas>();
  // This canvas is nested under the root, so its sorting order counts only with the override set.
  canvas->overrideSorting = true;
  canvas->sortingOrder = listSortingOrder;
  list->Add<Raycaster>();
  auto blocker = Object::Create("Blocker", list);
  blocker->Add<Rect>()->Fill();
  blocker->Add<Image>()->SetColor(Color::Clear());
  auto close = blocker->Add<Button>();
  close->useColors = false;
  *close->onClick += Bind([this] { Close(); });

  auto panel = Object::Create("Panel", list);
  auto panelRect = panel->Add<Rect>();
  panel->Add<Image>()->SetColor(Color::Rgb(0x2e3a4b));
  auto column = panel->Add<VerticalLayout>();
  column->expandWidth = true;
  column->padding = Padding::All(8);
  column->spacing = 4;
  // Below the control if it fits, else above it, else as far up as keeps it all on screen (a long
  // list then covers the control); in the root canvas's units.
  Rectangle own = Get<Rect>()->ScreenRect();
  // Screen rectangles are in pixels; dividing by this turns them into the canvas units the panel
  // is placed in.
  float k = rootCanvas->ScaleFactor();
  Rectangle rootScreen = rootRect.ScreenRect();
  Vec2 rootMin = rootScreen.min;
  float rootHeight = (rootScreen.max.y - rootScreen.min.y) / k;
  // n rows, n - 1 gaps of 4 and padding of 8 at both ends come to n * (itemHeight + 4) + 12, so
  // five rows of 132 need 692. Keep it in step with the padding and spacing above.
  float height = static_cast<float>(options.size()) * (itemHeight + 4) + 12;
  float ownBottom = (own.min.y - rootMin.y) / k;
  float ownTop = (own.max.y - rootMin.y) / k;
  // With a root height of 1920, a list of 692 and a control from 500 to 632, below fails but 632 +
  // 692 fits, so the list starts at 632. A list taller than the screen starts at 0.
  float bottom = ownBottom >= height         ? ownBottom - height
                 : ownTop + height <= rootHeight ? ownTop
                                                 : std::max(0.0f, rootHeight - height);
  panelRect->SetAnchors(Vec2(0), Vec2(0));
  panelRect->SetPivot({0, 0});
  panelRect->SetSizeDelta({(own.max.x - own.min.x) / k, height});
  panelRect->SetAnchoredPosition({(own.min.x - rootMin.x) / k, bottom});

  for (size_t i = 0; i < options.size(); ++i) {
    int index = static_cast<int>(i);
    Ref<Object> item;
    if (itemBuilder) {
      item = itemBuilder(panel, index, options[i], index == value);
    } else {
      item = Object::Create("Item", panel);
      item->Add<Rect>();
      item->Add<Image>()->SetColor(index == value ? Color::Rgb(0x3d4a5e) : Color::Rgb(0x2e3a4b));
      auto label = Object::Create("Label", item);
      label->Add<Rect>()->Fill();
      TextStyle style;
      style.size = 40;
      style.verticalAlign = VAlign::Middle;
      style.align = HAlign::Center;
      label->Add<Text>(options[i], style);
    }
    // A builder may return nothing to leave out a row; the panel's height still counts it.
    if (!item) continue;
    item->GetOrAdd<LayoutElement>()->SetPreferred(-1, itemHeight);
    auto b = item->GetOrAdd<Button>();
    b->useColors = false;
    *b->onClick += Bind([this, index] {
      // Closed first, so handlers of onValueChanged find the list already shut. Picking the
      // current option closes it without an event.
      Close();
      SetValue(index);
    });
  }
  RebuildNow(listRect);
}

}  // namespace dravik::ui
