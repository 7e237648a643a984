/*
 * Builds canvas objects through small handles, each keeping a reference to one object. Builder
 * calls create a child, attach its components and return a new handle. Placement calls return the
 * handle they were made on, and write to the Rect, to the LayoutElement whose hints a parent group
 * reads, or to both. Some of them compute from the anchors and parent size of the moment, so their
 * order matters: anchors come before a size.
 */
#include "engine/ui/node.h"

namespace dravik::ui {
namespace {
// A static inside the function is built on first use, so a resolver can be set even while the
// statics of other files are being constructed.
std::function<std::string(std::string_view)>& Resolver() {
  static std::function<std::string(std::string_view)> resolver;
  return resolver;
}
}  // namespace

void SetTextResolver(std::function<std::string(std::string_view key)> resolver) { Resolver() = std::move(resolver); }

std::string ResolveText(std::string_view key) {
  auto& r = Resolver();
  return r ? r(key) : std::string(key);
}

namespace {
uint64_t textsVersion = 0;
}  // namespace

void TextsChanged() { ++textsVersion; }
uint64_t TextsVersion() { return textsVersion; }

// A null object gives a handle that tests false; building or placing through such a handle would
// dereference null.
Node::Node(Ref<Object> o) : object(o) {
  if (object) object->GetOrAdd<Rect>();
}

Node Node::Root(std::string name, int sortingOrder) {
  auto o = Object::Create(std::move(name));
  auto canvas = o->Add<Canvas>();
  canvas->sortingOrder = sortingOrder;
  o->Add<Raycaster>();
  return Node(o);
}

Node Node::Child(std::string name) const {
  auto child = Object::Create(std::move(name), object);
  return Node(child);
}

namespace {
// A line's spec on its group: it stretches children across the line and expands them along it.
void Configure(LinearLayout& g, const LineSpec& spec, bool horizontal) {
  // For a row, stretch lands in expandHeight and expand in expandWidth; a column swaps the two.
  g.spacing = spec.gap;
  g.padding = spec.padding;
  g.childAlignment = spec.align;
  (horizontal ? g.expandHeight : g.expandWidth) = spec.stretch;
  (horizontal ? g.expandWidth : g.expandHeight) = spec.expand;
}
}  // namespace

Node Node::Row(std::string name, LineSpec spec) const {
  Node n = Child(std::move(name));
  Configure(*n.With<HorizontalLayout>(), spec, true);
  return n;
}

Node Node::Column(std::string name, LineSpec spec) const {
  Node n = Child(std::move(name));
  Configure(*n.With<VerticalLayout>(), spec, false);
  return n;
}

Node Node::Grid(std::string name, GridSpec spec) const {
  Node n = Child(std::move(name));
  auto g = n.With<GridLayout>();
  g->cellSize = spec.cell;
  g->cellSpacing = spec.gap;
  g->columns = spec.columns;
  g->padding = spec.padding;
  g->childAlignment = spec.align;
  return n;
}

Placed<ui::Text> Node::Text(std::string name, std::string_view key, TextStyle style) const {
  auto text = Literal(std::move(name), {}, std::move(style));
  text->SetKey(key);
  return text;
}

Placed<ui::Text> Node::Literal(std::string name, std::string text, TextStyle style) const {
  Node n = Child(std::move(name));
  return Placed<ui::Text>(n.With<ui::Text>(std::move(text), std::move(style)));
}

Node Node::Panel(std::string name, Color color, Sprite sprite) const {
  Node n = Child(std::move(name));
  auto image = n.With<Image>();
  image->SetColor(color);
  if (sprite.texture) {
    image->SetSprite(std::move(sprite));
    image->SetType(ImageType::Sliced);
  }
  return n;
}

const Node& Node::Fill(float inset) const {
  auto r = GetRect();
  r->Fill();
  // With anchors at 0 and 1 the size is the parent's plus this delta: an inset of 10 in a 400 wide
  // parent gives -20, so 380, centred by the middle pivot.
  r->SetSizeDelta(Vec2(-2 * inset));
  return *this;
}

const Node& Node::Anchor(Vec2 min, Vec2 max) const {
  GetRect()->SetAnchors(min, max);
  return *this;
}

const Node& Node::Anchor(Align where) const {
  Vec2 f = AlignFraction(where);
  // Anchors measure y from the bottom, so TopRight's fraction (1, 0) becomes the point (1, 1).
  Vec2 point(f.x, 1 - f.y);  // AlignFraction measures y from the top
  auto r = GetRect();
  r->SetAnchors(point, point);
  r->SetPivot(point);
  r->SetAnchoredPosition(Vec2(0));
  return *this;
}

const Node& Node::Size(float width, float height) const {
  auto r = GetRect();
  // SetSize subtracts the span between the anchors at the parent's present size, so with spread
  // anchors the node still grows and shrinks with its parent afterwards.
  if (width >= 0) r->SetSize(0, width);
  if (height >= 0) r->SetSize(1, height);
  auto e = Element();
  if (width >= 0) e->preferredWidth = width;
  if (height >= 0) e->preferredHeight = height;
  e->Changed();
  return *this;
}

const Node& Node::FullWidth(float height) const {
  GetRect()->SetSizeDelta({0, height});
  auto e = Element();
  e->preferredHeight = height;
  e->Changed();
  return *this;
}

const Node& Node::At(float x, float y) const {
  GetRect()->SetAnchoredPosition({x, y});
  return *this;
}

const Node& Node::Offsets(Vec2 min, Vec2 max) const {
  GetRect()->SetOffsets(min, max);
  return *this;
}

const Node& Node::Pivot(float x, float y) const {
  GetRect()->SetPivot({x, y});
  return *this;
}

const Node& Node::Flex(float width, float height) const {
  // Both axes are overwritten: Flex(1) also puts flexibleHeight back to -1, which is unset.
  auto e = Element();
  e->flexibleWidth = width;
  e->flexibleHeight = height;
  e->Changed();
  return *this;
}

const Node& Node::MinSize(float width, float height) const {
  auto e = Element();
  e->minWidth = width;
  e->minHeight = height;
  e->Changed();
  return *this;
}

const Node& Node::Free() const {
  Element()->SetIgnoreLayout(true);
  return *this;
}

const Node& Node::Active(bool on) const {
  object->SetActive(on);
  return *this;
}

// One element is shared by the chained calls, so a hint set by Size survives a later Flex.
Ref<LayoutElement> Node::Element() const { return object->GetOrAdd<LayoutElement>(); }

}  // namespace dravik::ui
