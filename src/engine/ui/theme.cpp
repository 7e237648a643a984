/*
 * Builds the themed widgets as small trees of nodes: a panel or plain node, a control component
 * put on it, and child graphics handed to that control. The style functions return a fresh value
 * on each call, so a caller can change its copy freely. Toggles, sliders and tabs get their first
 * value without notification and before the caller's callback is attached, so building a screen
 * reports no change. Inside a Dialog two components react in LateUpdate to the sizes of the last
 * layout: HeightFit shortens nodes registered through GiveUpHeight, and DialogFit scales the card
 * for what is still too tall.
 */
#include "engine/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace dravik::theme {
namespace {
using ui::Node;

// UiSystem::RaycastAll skips graphics that are not raycast targets, so a touch on a decoration
// reaches the control drawn behind it.
void Decoration(Ref<ui::Graphic> g) { g->SetRaycastTarget(false); }

// Common base of the primary, quiet and icon buttons; the caller adds the label or icon and the
// click callback. Only the normal and pressed colours are given: the other two are derived from
// normal, one 12% of the way to white and one with its alpha set to 0.4.
ui::Placed<ui::Button> MakeButton(Node parent, std::string name, Color normal, Color pressed, float minWidth) {
  Node n = Card(parent, std::move(name), normal);
  n.Size(-1, BUTTON_HEIGHT).MinSize(minWidth, BUTTON_HEIGHT).Flex(1);
  auto b = n.With<ui::Button>();
  b->colors = {normal, Lerp(normal, Color::White(), 0.12f), pressed, normal.WithAlpha(0.4f)};
  b->pressScale = 0.95f;
  return b;
}
}  // namespace

std::string IconText(Icon icon) {
  // Indexed by the enum's value, so the codes must stay in the order of Icon: an icon inserted in
  // the middle of the enum needs its code at the same place here.
  static constexpr char32_t CODES[] = {0xe5c4, 0xe5cd, 0xe8b8, 0xe546, 0xe263, 0xead5,
                                       0xe838, 0xe897, 0xe531, 0xea23, 0xe5ca, 0xe037,
                                       0xe034, 0xe913, 0xea0b, 0xe8b1};
  char32_t c = CODES[static_cast<int>(icon)];
  std::string out;
  // Three-byte UTF-8, which fits because every code above lies between 0x800 and 0xffff. The top 4
  // bits go into the first byte and 6 bits into each of the others: 0xe5c4 becomes ee 97 84.
  out += static_cast<char>(0xe0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
  out += static_cast<char>(0x80 | (c & 0x3f));
  return out;
}

namespace {
// Twice the radius plus a stretchable middle; coverage is measured per pixel for a smooth edge.
Image RoundedPicture(int r) {
  // For r = 2 the picture is 8 pixels wide: two corners of 2 and 4 between them.
  int size = 2 * r + 4;
  Image picture(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The nearest point of the inner box whose corners are the centres of the four arcs. Along
      // the straight sides only one coordinate is clamped, so one distance formula serves corners,
      // sides and middle.
      float cx = std::clamp(px, static_cast<float>(r), static_cast<float>(size - r));
      float cy = std::clamp(py, static_cast<float>(r), static_cast<float>(size - r));
      float d = std::hypot(px - cx, py - cy);
      // Opacity falls from 1 to 0 over one pixel across the arc. With r = 2, the corner pixel's
      // centre (0.5, 0.5) is 2.12 from (2, 2), which gives 2 - 2.12 + 0.5 = 0.38.
      float alpha = Clamp01(static_cast<float>(r) - d + 0.5f);
      picture.SetPixel(x, y, Color::White().WithAlpha(alpha));
    }
  return picture;
}
}  // namespace

ui::Sprite RoundedSprite(float radius) {
  // Keyed by the whole-pixel radius, so 27.6 and 28 share one texture. Radii below 2 are raised to
  // 2.
  static std::map<int, ui::Sprite> made;
  int r = std::max(2, static_cast<int>(std::lround(radius)));
  if (auto it = made.find(r); it != made.end()) return it->second;
  auto texture = std::make_shared<Texture>(RoundedPicture(r), "rounded panel");
  // Only drawn: once uploaded the picture goes, and is drawn again if a new upload needs it. The big
  // discs would otherwise hold megabytes for the whole run, next to the driver's own copy.
  texture->SetReload([r] { return RoundedPicture(r); });
  ui::Sprite s;
  s.texture = texture;
  // One pixel more than the radius keeps the whole arc, smooth edge included, out of the stretched
  // part. For the default 28 the picture is 60 wide, the borders take 29 each and 2 pixels are
  // left to stretch.
  float b = static_cast<float>(r + 1);
  s.border = {b, b, b, b};
  made[r] = s;
  return s;
}

TextStyle HeadingStyle() {
  TextStyle s;
  s.size = 64;
  s.weight = FontWeight::Bold;
  s.italic = true;
  s.color = palette::TEXT;
  s.wrap = true;
  return s;
}

TextStyle BodyStyle() {
  TextStyle s;
  s.size = 40;
  s.color = palette::TEXT;
  return s;
}

TextStyle CaptionStyle() {
  TextStyle s;
  s.size = 32;
  s.color = palette::MUTED;
  return s;
}

TextStyle ButtonStyle() {
  TextStyle s;
  s.size = 44;
  s.weight = FontWeight::Bold;
  s.italic = true;
  s.color = palette::TEXT;
  s.align = HAlign::Center;
  s.verticalAlign = VAlign::Middle;
  s.wrap = false;
  // A label does not wrap, so a long translation is fitted by shrinking it from 44 down to 24 at
  // the least.
  s.autoSize = true;
  s.minSize = 24;
  s.maxSize = 44;
  return s;
}

// The style is taken by value, so the caller's own copy stays as it was. Without an alignment the
// style keeps the one it had, and so do its other fields, minSize and maxSize included.
TextStyle Sized(TextStyle style, float size, Color color, std::optional<HAlign> align) {
  style.size = size;
  style.color = color;
  if (align) style.align = *align;
  return style;
}

TextStyle IconStyle(float size) {
  TextStyle s;
  s.font = "icons";
  s.size = size;
  s.color = palette::TEXT;
  s.align = HAlign::Center;
  s.verticalAlign = VAlign::Middle;
  s.wrap = false;
  s.richText = false;
  return s;
}

ui::Placed<ui::Text> Heading(Node parent, std::string name, std::string_view key) {
  return parent.Text(std::move(name), key, HeadingStyle());
}
ui::Placed<ui::Text> Body(Node parent, std::string name, std::string_view key) {
  return parent.Text(std::move(name), key, BodyStyle());
}
ui::Placed<ui::Text> Caption(Node parent, std::string name, std::string_view key) {
  return parent.Text(std::move(name), key, CaptionStyle());
}

ui::Placed<ui::Text> IconLabel(Node parent, std::string name, Icon icon, float size, Color color) {
  auto style = IconStyle(size);
  style.color = color;
  // Literal, because the string is a glyph of the icon font and not a key to resolve. The box is a
  // quarter larger than the glyph: 64 gives 80 by 80.
  return parent.Literal(std::move(name), IconText(icon), style).Size(size * 1.25f, size * 1.25f);
}

Node Card(Node parent, std::string name, Color color) { return parent.Panel(std::move(name), color, RoundedSprite()); }

namespace {
// On a dialog's card: keeps the card within the space under the header. A part that can give up
// height (HeightFit) does so first; what still does not fit is shrunk as a whole.
class DialogFit final : public Component {
 public:
  void LateUpdate() override {
    auto rect = Owner().Get<ui::Rect>();
    auto space = ui::ParentRectOf(Owner());
    if (!rect || !space) return;
    float wanted = ui::LayoutSizesOf(*rect, 1).preferred;
    float room = space->Size().y;
    // Shrinks only, never enlarges: a card that wants 2000 in a room of 1600 gets 0.8, one that
    // fits gets 1. The test for wanted > 0 keeps the division defined.
    float scale = wanted > room && wanted > 0 ? room / wanted : 1.0f;
    // Written only on a real change, so a settled dialog is not touched every frame.
    if (std::abs(Owner().LocalScale().x - scale) > 1e-3f) Owner().SetLocalScale(Vec3(scale, scale, 1));
  }
};

// A node of a dialog's card that takes the height the card has left, between a row and a half and the
// height it asks for. It reads the last layout pass, so it settles in a frame.
class HeightFit final : public Component {
 public:
  // The full height asked for, and the upper limit when room comes back; set by GiveUpHeight.
  float wanted = 0;

  void LateUpdate() override {
    auto element = Owner().Get<ui::LayoutElement>();
    if (!element) return;
    Ref<ui::Rect> card;
    // The nearest ancestor with a DialogFit is the card. Outside a dialog there is none, and the
    // node keeps the height it was given.
    for (auto p = Owner().Parent(); p && !card; p = p->Parent())
      if (p->Get<DialogFit>()) card = p->Get<ui::Rect>();
    auto space = card ? ui::ParentRectOf(card->Owner()) : Ref<ui::Rect>();
    if (!space) return;
    // What the rest of the card needs. If the card prefers 1900 with this node at 900, the others
    // take 1000; in a space of 1600 the node gets 600. The next pass finds 1600 - 600 = 1000
    // again, so the result is stable.
    float others = ui::LayoutSizesOf(*card, 1).preferred - element->preferredHeight;
    // The floor is 216, a row and a half, or wanted if that is less; the min also keeps clamp's
    // lower bound from exceeding its upper one.
    float height = std::clamp(space->Size().y - others, std::min(wanted, ROW_HEIGHT * 1.5f), wanted);
    if (std::abs(height - element->preferredHeight) > 0.5f) Node(OwnerRef()).Size(-1, height);
  }
};
}  // namespace

Node Dialog(Node root, std::string_view titleKey) {
  Node page = root.Panel("Dialog", palette::DIMMER);
  page.Fill();
  Node area = page.Child("Area");
  area.Fill();
  // Insets the area by 48 at the sides and bottom and by 176 + 24 = 200 at the top. DialogFit and
  // HeightFit measure their room from this node because it is the card's parent, so the card must
  // stay its direct child.
  area.GetRect()->SetOffsets({MARGIN, MARGIN}, {-MARGIN, -(HEADER_HEIGHT + GAP)});
  Node card = Card(area, "Card");
  // 984 is the canvas width of 1080 less a margin of 48 on each side. The height comes from the
  // content, through the fitter below.
  card.Anchor(ui::Align::Center).Size(984, -1);
  auto column = card.With<ui::VerticalLayout>();
  column->padding = ui::Padding::All(MARGIN);
  column->spacing = GAP + 8;
  column->expandWidth = true;
  card.With<ui::ContentSizeFitter>()->vertical = ui::FitMode::PreferredSize;
  card.With<DialogFit>();
  Node title = card.Row("Title", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  Node bar = title.Panel("Accent", palette::ACCENT, RoundedSprite(6));
  bar.Size(14, 72).With<ui::Slant>(0.2f);
  Decoration(bar.Obj()->Get<ui::Image>());
  Heading(title, "Heading", titleKey);
  return card;
}

ui::Placed<ui::Button> PrimaryButton(Node parent, std::string name, std::string_view textKey, Callback<> onClick) {
  auto b = MakeButton(parent, std::move(name), palette::ACCENT, palette::ACCENT_PRESSED, 360);
  b.Text("Label", textKey, ButtonStyle()).Fill(16);
  *b->onClick += std::move(onClick);
  return b;
}

ui::Placed<ui::Button> QuietButton(Node parent, std::string name, std::string_view textKey, Callback<> onClick) {
  auto b = MakeButton(parent, std::move(name), palette::RAISED, palette::LINE, 280);
  auto style = ButtonStyle();
  style.color = palette::MUTED;
  b.Text("Label", textKey, style).Fill(16);
  *b->onClick += std::move(onClick);
  return b;
}

ui::Placed<ui::Button> IconButton(Node parent, std::string name, Icon icon, Callback<> onClick) {
  // The later Size and Flex calls replace the stretching set in MakeButton, so an icon button
  // stays square in a row.
  auto b = MakeButton(parent, std::move(name), palette::RAISED, palette::LINE, BUTTON_HEIGHT)
               .Size(BUTTON_HEIGHT, BUTTON_HEIGHT)
               .Flex(0);
  IconLabel(b, "Icon", icon, 72).Free().Fill();
  *b->onClick += std::move(onClick);
  return b;
}

Node ListRow(Node list, std::string name) {
  Node row = Card(list, std::move(name), palette::RAISED);
  row.Size(-1, ROW_HEIGHT);
  auto g = row.With<ui::HorizontalLayout>();
  g->padding = ui::Padding::Sides(36, 16);
  g->spacing = GAP;
  g->childAlignment = ui::Align::Left;
  g->expandHeight = false;
  return row;
}

// Sets the full height at once, which is what holds outside a dialog. Calling it again on the same
// node updates the HeightFit already there instead of adding a second one that would compete with
// it.
void GiveUpHeight(Node node, float height) {
  node.Size(-1, height);
  auto fit = node.Obj()->Get<HeightFit>();
  (fit ? fit : node.With<HeightFit>())->wanted = height;
}

ScrollList List(Node parent, std::string name, float height) {
  Node view = parent.Panel(std::move(name), palette::SUNKEN, RoundedSprite());
  GiveUpHeight(view, height);
  view.With<ui::RectMask>()->padding = ui::Padding::All(8);
  ui::Placed<ui::ScrollView> scroll = view.With<ui::ScrollView>();
  return {scroll, ScrollColumn(view, scroll, {.gap = 16, .padding = ui::Padding::All(16)})};
}

Node ScrollColumn(Node view, Ref<ui::ScrollView> scroll, ui::LineSpec spec) {
  Node content = view.Column("Content", spec);
  auto r = content.GetRect();
  // Both anchors lie on the view's top edge and the pivot is at the top, so the column grows
  // downwards as rows are added. A zero size delta makes it exactly as wide as the view.
  r->SetAnchors({0, 1}, {1, 1});
  r->SetPivot({0.5f, 1});
  r->SetSizeDelta({0, 0});
  r->SetAnchoredPosition({0, 0});
  content.With<ui::ContentSizeFitter>()->vertical = ui::FitMode::PreferredSize;
  scroll->content = r;
  return content;
}

ui::Placed<ui::InputField> TextField(Node parent, std::string name, std::string_view placeholderKey, ui::ContentType type) {
  Node box = Card(parent, std::move(name), palette::SUNKEN);
  box.Size(-1, BUTTON_HEIGHT);
  auto field = box.With<ui::InputField>();
  field->colors = {palette::SUNKEN, Lerp(palette::SUNKEN, palette::LINE, 0.4f), palette::SUNKEN,
                   palette::SUNKEN.WithAlpha(0.5f)};
  field->contentType = type;
  auto style = BodyStyle();
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  // Typed tags must appear as the characters they are. The hint is copied from this style, so it
  // has the same placement and differs only in colour and slant.
  style.richText = false;
  auto text = box.Literal("Text", "", style).Fill(36);
  auto hint = style;
  hint.color = palette::MUTED;
  hint.italic = true;
  auto placeholder = box.Text("Placeholder", placeholderKey, hint).Fill(36);
  Node caret = text.Panel("Caret", palette::ACCENT);
  caret.GetRect()->SetSizeDelta({4, 0});  // the field stretches it between its anchors
  Decoration(caret.Obj()->Get<ui::Image>());
  field->textComponent = text;
  field->placeholder = placeholder;
  field->caret = caret.Obj()->Get<ui::Image>();
  // Hidden at first; the field holds the image and can show it when needed.
  caret.Obj()->Get<ui::Image>()->SetEnabled(false);
  return field;
}

ui::Placed<ui::Toggle> Toggle(Node parent, std::string name, std::string_view labelKey, bool on, Callback<bool> onChange) {
  Node row = parent.Row(std::move(name), {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  row.Size(-1, BUTTON_HEIGHT);
  row.With<ui::Image>()->SetColor(Color::Clear());  // the whole row takes the tap
  Node box = Card(row, "Box", palette::SUNKEN);
  box.Size(88, 88);
  Decoration(box.Obj()->Get<ui::Image>());
  auto check = IconLabel(box, "Check", Icon::Check, 64, palette::ACCENT).Free().Fill();
  row.Text("Label", labelKey, BodyStyle()).Flex(1);
  auto t = row.With<ui::Toggle>();
  // The row's own image is transparent, so state colours are left off and a press shows by scale
  // alone.
  t->useColors = false;
  t->pressScale = 0.97f;
  t->graphic = check;
  t->SetIsOnWithoutNotify(on);
  t->onValueChanged += std::move(onChange);
  return t;
}

ui::Placed<ui::Slider> Slider(Node parent, std::string name, float value, Callback<float> onChange) {
  Node area = parent.Child(std::move(name));
  area.Size(-1, BUTTON_HEIGHT);
  area.With<ui::Image>()->SetColor(Color::Clear());
  Node track = Card(area, "Track", palette::SUNKEN);
  track.Anchor({0, 0.5f}, {1, 0.5f});
  // The track is 64 narrower than the area, 32 at each side: half of the 64-wide knob, which
  // therefore stays inside the area at both ends.
  track.GetRect()->SetSizeDelta({-64, 24});
  Decoration(track.Obj()->Get<ui::Image>());
  Node fill = Card(track, "Fill", palette::ACCENT);
  Decoration(fill.Obj()->Get<ui::Image>());
  Node knob = Card(track, "Knob", palette::TEXT);
  knob.GetRect()->SetSizeDelta({64, 40});
  // Card gave the knob the default radius; 32 is half its width, so its ends are fully round.
  knob.Obj()->Get<ui::Image>()->SetSprite(RoundedSprite(32));
  Decoration(knob.Obj()->Get<ui::Image>());
  auto s = area.With<ui::Slider>();
  s->useColors = false;
  s->fillRect = fill.GetRect();
  s->handleRect = knob.GetRect();
  s->SetValueWithoutNotify(value);
  s->onValueChanged += std::move(onChange);
  return s;
}

ui::Placed<ui::ToggleGroup> Tabs(Node parent, std::string name, const std::vector<std::string>& keys,
                          const Callback<int>& onSelect) {
  Node row = parent.Row(std::move(name), {.gap = 8, .expand = true});
  row.Size(-1, BUTTON_HEIGHT);
  auto group = row.With<ui::ToggleGroup>();
  for (size_t i = 0; i < keys.size(); ++i) {
    Node tab = Card(row, "Tab" + std::to_string(i), palette::RAISED);
    auto style = ButtonStyle();
    tab.Text("Label", keys[i], style).Fill(12);
    Node line = tab.Panel("Underline", palette::ACCENT, RoundedSprite(4));
    line.Anchor({0.2f, 0}, {0.8f, 0});
    line.GetRect()->SetPivot({0.5f, 0});
    line.GetRect()->SetSizeDelta({0, 8});
    line.GetRect()->SetAnchoredPosition({0, 10});
    Decoration(line.Obj()->Get<ui::Image>());
    auto t = tab.With<ui::Toggle>();
    t->colors = {palette::RAISED, Lerp(palette::RAISED, palette::LINE, 0.5f), palette::LINE, palette::RAISED};
    t->pressScale = 0.97f;
    t->graphic = line.Obj()->Get<ui::Image>();
    t->SetGroup(group);
    // The first tab is on without onSelect being called for it, so the caller shows page 0 itself.
    t->SetIsOnWithoutNotify(i == 0);
    int index = static_cast<int>(i);
    // The callback and the index are copied, because the handler outlives both the loop and the
    // onSelect reference. A toggle that goes off is ignored, so one switch is reported once, with
    // the new index.
    t->onValueChanged += [onSelect, index](bool isOn) {
      if (isOn) onSelect(index);
    };
  }
  return group;
}

}  // namespace dravik::theme
