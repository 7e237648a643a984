/*
 * Lays out and measures text in screen pixels, then hands the results on in canvas units. Setters
 * mark the layout stale through Changed; Refresh rebuilds it only when the text, style, box, scale
 * or colour differ from the last time. Measuring for the layout pass is kept apart, with its own
 * cache, because it must not depend on the box that the pass is still working out. Links are found
 * and quads emitted from the refreshed layout.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/node.h"

namespace dravik::ui {

Text::Text(std::string text, TextStyle s) : text(std::move(text)), style(std::move(s)) {
  // Texts let the pointer through unless asked otherwise; TextLinks turns this on for texts with
  // links.
  raycastTarget = false;
  color = style.color;
}

void Text::Changed() {
  stale = true;
  measured[0] = measured[1] = {};
  // A text whose size no layout reads (a race clock) changes nothing that a layout pass computes; it
  // lays itself out again before it is next drawn.
  Ref<Object> owner = OwnerRef();
  Ref<Rect> rect = owner ? owner->Get<Rect>() : Ref<Rect>();
  if (!rect || rect->ContentSizeRead()) MarkLayoutDirty();
}

void Text::SetText(std::string value) { SetText(std::move(value), {}); }

void Text::SetText(std::string value, std::string_view fromKey) {
  // The key is recorded even when the words are the same. Clearing resolvesKey keeps Refresh from
  // replacing text that was set directly.
  key = fromKey;
  resolvesKey = false;
  if (value == text) return;
  text = std::move(value);
  Changed();
}

void Text::SetKey(std::string_view value) {
  SetText(ResolveText(value), value);
  // After SetText, which clears the flag.
  resolvesKey = true;
  keyVersion = TextsVersion();
}

void Text::SetStyle(TextStyle value) {
  style = std::move(value);
  // Drawing uses the graphic's colour, not the style's, so a new style replaces any colour set
  // since.
  color = style.color;
  Changed();
}

void Text::SetFontSize(float size) {
  style.size = size;
  Changed();
}

void Text::SetAlign(HAlign h, VAlign v) {
  style.align = h;
  style.verticalAlign = v;
  Changed();
}

void Text::SetRichText(bool on) {
  style.richText = on;
  Changed();
}

void Text::SetAutoSize(bool on, float minSize, float maxSize) {
  style.autoSize = on;
  style.minSize = minSize;
  style.maxSize = maxSize;
  Changed();
}

float Text::PixelsPerUnit() const {
  // Glyphs are rasterised at the size they appear on screen, so they stay sharp at any scale. A world
  // canvas's units are metres apart in the scene: there one unit within the canvas is one pixel.
  float s = std::abs(Owner().LossyScale().y);
  for (const Object* o = &Owner(); o; o = o->Parent().Get())
    if (auto c = o->Get<Canvas>()) {
      Ref<Canvas> root = c->RootCanvas();
      // On a world canvas scaled 0.01, a text with a total scale of 0.02 gets 2 pixels per unit.
      if (root->renderMode == RenderMode::World) s /= std::max(std::abs(root->Owner().LossyScale().y), 1e-6f);
      break;
    }
  // Never zero, since Refresh and PreferredSize divide by it; a node scaled down to nothing counts
  // as 1.
  return s > 1e-4f ? s : 1.0f;
}

TextStyle Text::Scaled(float k) const {
  TextStyle s = style;
  // Lengths in the style are multiplied by k to match the pixel box; the colour comes from the
  // graphic.
  s.color = color;
  s.size *= k;
  s.minSize *= k;
  s.maxSize *= k;
  s.letterSpacing *= k;
  s.outlineWidth *= k;
  return s;
}

void Text::Refresh() {
  if (resolvesKey && keyVersion != TextsVersion()) {
    keyVersion = TextsVersion();
    auto resolved = ResolveText(key);
    if (resolved != text) {
      text = std::move(resolved);
      Changed();
    }
  }
  Vec2 box = GetRect().Size();
  float k = PixelsPerUnit();
  // Colour counts because the quads carry it.
  if (!stale && box == laidOutBox && k == laidOutScale && color == laidOutColor) return;
  layout = LayoutText(text, Scaled(k), box * k);
  // Back to canvas units: at k = 2, a box 100 wide is laid out at 200 pixels, and a quad edge at
  // 60 becomes 30. Link boxes need the same, as LinkAt compares them with local points.
  for (auto& q : layout.quads) {
    q.min /= k;
    q.max /= k;
  }
  for (auto& link : layout.links)
    for (auto& b : link.boxes) {
      b.first /= k;
      b.second /= k;
    }
  layout.size /= k;
  layout.usedSize /= k;
  stale = false;
  laidOutBox = box;
  laidOutScale = k;
  laidOutColor = color;
}

const TextLayout& Text::Layout() {
  Refresh();
  return layout;
}

Vec2 Text::PreferredSize(float maxWidth) const {
  float k = PixelsPerUnit();
  maxWidth = std::max(maxWidth, 0.0f);
  // One slot for no width limit (0) and one for a limit, so a layout pass that asks for the width
  // and then the wrapped height does not evict its own results.
  Measured& last = measured[maxWidth > 0 ? 1 : 0];
  if (last.maxWidth == maxWidth && last.scale == k) return last.size;
  TextStyle s = Scaled(k);
  // Automatic sizing fits text to its box, while here the box is to follow from the text, so the
  // style's plain size is measured.
  s.autoSize = false;
  last = {maxWidth, k, MeasureText(text, s, maxWidth * k) / k};
  return last.size;
}

LayoutSizes Text::SizesFor(int axis, float width) const {
  if (axis == 0) return {0, PreferredSize().x, -1};
  // Only wrapping text grows taller in a narrow column, so the width must be known before the
  // height is asked for.
  return {0, PreferredSize(style.wrap ? width : 0).y, -1};
}

std::string Text::LinkAt(Vec2 screen) {
  auto local = GetRect().ScreenToLocal(screen);
  if (!local) return {};
  Refresh();
  // The layout counts from the rectangle's minimum corner, the local point from its pivot: with a
  // minimum x of -100, a point at -70 is 30 into the text.
  const TextLink* link = dravik::LinkAt(layout, *local - GetRect().LocalRect().min);
  return link ? link->id : std::string();
}

void TextLinks::Awake() {
  // The text has to be on the object by now, or its pointer setting stays as it was.
  if (auto text = Owner().Get<Text>()) text->SetRaycastTarget(true);
}

void TextLinks::OnPointerClick(PointerEvent& e) {
  auto text = Owner().Get<Text>();
  if (!text) return;
  std::string id = text->LinkAt(e.position);
  if (!id.empty()) onLink.Invoke(id);
}

void Text::Populate(UiMesh& m, const Rectangle& rect) {
  // Uses the layout as it stands, without a refresh of its own. Sprites within the text take this
  // graphic's material, glyphs the text one.
  for (auto& q : layout.quads) {
    m.Use(q.texture, q.isSprite ? material : CanvasMaterial::Text);
    m.AddQuad(rect.min + q.min, rect.min + q.max, q.uvMin, q.uvMax, q.color);
  }
}

}  // namespace dravik::ui
