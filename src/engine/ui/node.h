// The layout builder: a thin handle over a canvas node for writing screens in a few readable lines.
// Every call creates ordinary scene objects with components, so the result can be kept, cloned, changed
// and found like any other. Texts given to the builder are keys: they are shown through the text
// resolver, which the game points at its localisation (by default a key shows as itself).
//
//   auto page = ui::Node::Root("Shop", 51);
//   auto list = page.Column("List", {.gap = 24, .padding = ui::Padding::All(48)}).Fill();
//   list.Text("Title", "SHOP_TITLE", theme::HeadingStyle());
//   Ref<ui::Button> buy = theme::PrimaryButton(list, "Buy", "SHOP_BUY", OnBuy).Size(400, -1).Flex(1);
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace dravik::ui {

// Turns a text key into the shown string.
void SetTextResolver(std::function<std::string(std::string_view key)> resolver);
std::string ResolveText(std::string_view key);
// The resolver's texts changed (a text table loaded): texts shown from keys resolve them again.
void TextsChanged();
// Counts TextsChanged calls.
uint64_t TextsVersion();

// Rows and columns: the gap between children, the padding inside, where children sit, and whether they
// are stretched across (the cross axis) and share spare length along the main axis.
struct LineSpec {
  float gap = 0;
  Padding padding;
  Align align = Align::TopLeft;
  bool stretch = true;
  bool expand = false;
};

struct GridSpec {
  Vec2 cell{200, 200};
  Vec2 gap{0};
  int columns = 0;  // 0: as many as fit
  Padding padding;
  Align align = Align::TopLeft;
};

template <class T>
class Placed;

class Node {
 public:
  Node() = default;
  // Wraps an object, giving it a Rect if it has none.
  Node(Ref<Object> object);  // NOLINT: a node is a view of its object
  // A root overlay canvas that takes touches, drawn in the global order at sortingOrder.
  static Node Root(std::string name, int sortingOrder = 0);

  Ref<Object> Obj() const { return object; }
  Ref<Rect> GetRect() const { return object->Get<Rect>(); }
  explicit operator bool() const { return static_cast<bool>(object); }

  // A child node, and a child node carrying one new component made from args.
  Node Child(std::string name) const;
  template <class T, class... Args>
  Placed<T> Add(std::string name, Args&&... args) const {
    return Placed<T>(Child(std::move(name)).With<T>(std::forward<Args>(args)...));
  }
  // A component on this node.
  template <class T, class... Args>
  Ref<T> With(Args&&... args) const {
    return object->Add<T>(std::forward<Args>(args)...);
  }

  Node Row(std::string name, LineSpec spec = {}) const;
  Node Column(std::string name, LineSpec spec = {}) const;
  Node Grid(std::string name, GridSpec spec) const;
  // A text from a key, in a style; it reports its size to the layout.
  Placed<ui::Text> Text(std::string name, std::string_view key, TextStyle style = {}) const;
  // A text shown as given, never through the resolver (names, numbers).
  Placed<ui::Text> Literal(std::string name, std::string text, TextStyle style = {}) const;
  // A child with an image: a colour, or a sprite tinted by it.
  Node Panel(std::string name, Color color, Sprite sprite = {}) const;

  // Placement; each returns the node for chaining.
  const Node& Fill(float inset = 0) const;
  const Node& Anchor(Vec2 min, Vec2 max) const;
  // Pins to a corner, an edge's middle or the centre, with the pivot there too.
  const Node& Anchor(Align where) const;
  // Size in canvas units; also the preferred size inside a row or column. A value below 0 leaves that axis.
  const Node& Size(float width, float height) const;
  // With anchors spread across the parent's width: exactly as wide as the parent, and this tall.
  const Node& FullWidth(float height) const;
  const Node& At(float x, float y) const;
  // The edges' distances from the anchors: min is the lower left corner's, max the upper right's.
  const Node& Offsets(Vec2 min, Vec2 max) const;
  const Node& Pivot(float x, float y) const;
  // Shares of spare length in a row or column.
  const Node& Flex(float width, float height = -1) const;
  // Leaves the parent's layout: the node stays where it is placed.
  const Node& Free() const;
  const Node& Active(bool on) const;
  // The size a parent row or column should aim for; <0 leaves it.
  const Node& MinSize(float width, float height) const;

 private:
  Ref<LayoutElement> Element() const;
  Ref<Object> object;
};

// A component on its own node, as the builders give it back: one expression makes a control, places it
// and keeps it. It is the node (placement chains and keeps the component) and converts to the component.
template <class T>
class Placed : public Node {
 public:
  Placed() = default;
  Placed(dravik::Ref<T> component)  // NOLINT: a builder returns its component placed
      : Node(component ? component->OwnerRef() : dravik::Ref<Object>{}), target(component) {}

  const dravik::Ref<T>& Target() const { return target; }
  operator dravik::Ref<T>() const { return target; }  // NOLINT: a placed control is its component
  template <class U>
    requires(std::convertible_to<T*, U*> && !std::same_as<U, T>)
  operator dravik::Ref<U>() const {  // NOLINT
    return dravik::Ref<U>(target);
  }
  T* operator->() const { return target.operator->(); }
  T& operator*() const { return *target; }
  T* Get() const { return target.Get(); }

  const Placed& Fill(float inset = 0) const { return Chain(&Node::Fill, inset); }
  const Placed& Anchor(Vec2 min, Vec2 max) const { return Chain<Vec2, Vec2>(&Node::Anchor, min, max); }
  const Placed& Anchor(Align where) const { return Chain<Align>(&Node::Anchor, where); }
  const Placed& Size(float width, float height) const { return Chain(&Node::Size, width, height); }
  const Placed& FullWidth(float height) const { return Chain(&Node::FullWidth, height); }
  const Placed& At(float x, float y) const { return Chain(&Node::At, x, y); }
  const Placed& Offsets(Vec2 min, Vec2 max) const { return Chain<Vec2, Vec2>(&Node::Offsets, min, max); }
  const Placed& Pivot(float x, float y) const { return Chain(&Node::Pivot, x, y); }
  const Placed& Flex(float width, float height = -1) const { return Chain(&Node::Flex, width, height); }
  const Placed& Free() const { return Chain(&Node::Free); }
  const Placed& Active(bool on) const { return Chain(&Node::Active, on); }
  const Placed& MinSize(float width, float height) const { return Chain(&Node::MinSize, width, height); }

 private:
  template <class... A>
  const Placed& Chain(const Node& (Node::*place)(A...) const, A... args) const {
    (static_cast<const Node&>(*this).*place)(args...);
    return *this;
  }
  dravik::Ref<T> target;
};

}  // namespace dravik::ui
