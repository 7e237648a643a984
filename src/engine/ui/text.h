// A text on the canvas: rich text laid out in its node's rectangle, again only when the string, the
// style, the size or the pixel scale has changed. It tells the layout the size it would like (its
// natural width; its height at the width it is given). The tint is the style's colour; colour tags
// inside the string win over it. TextLinks turns clicks on its <link=ID> regions into link ids.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/text/text_layout.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace dravik::ui {

class Text : public Graphic, public LayoutSource {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string text, TextStyle style = {});

  const std::string& GetText() const { return text; }
  // Lays out again lazily, before the next draw or measurement. Forgets the key.
  void SetText(std::string value);
  // A text its caller made from a key (a localised label filling in values): shown as given, never
  // resolved again here, and Key() names the key it came from.
  void SetText(std::string value, std::string_view fromKey);
  // Shows a key's text through the text resolver (ui::SetTextResolver) and remembers the key; the
  // text is resolved again after the resolver's texts change (ui::TextsChanged).
  void SetKey(std::string_view key);
  // The key the text was last set from, by SetKey or by its caller; empty for a plain string.
  const std::string& Key() const { return key; }
  const TextStyle& Style() const { return style; }
  void SetStyle(TextStyle value);
  void SetFontSize(float size);
  void SetAlign(HAlign h, VAlign v = VAlign::Middle);
  // Off shows the string literally, tags and all (typed input, player names).
  void SetRichText(bool on);
  void SetAutoSize(bool on, float minSize = 10, float maxSize = 72);

  // The current layout, in canvas units relative to the rectangle's bottom-left corner.
  const TextLayout& Layout();
  // The size the text wants: its natural width, or its height when wrapped at maxWidth (canvas units).
  Vec2 PreferredSize(float maxWidth = 0) const;
  // The link under a screen point, if any.
  std::string LinkAt(Vec2 screen);

  LayoutSizes SizesFor(int axis, float width) const override;

 protected:
  void Populate(UiMesh& mesh, const Rectangle& rect) override;
  void Refresh() override;

 private:
  TextStyle Scaled(float pixelsPerUnit) const;
  float PixelsPerUnit() const;
  void Changed();

  std::string text;
  std::string key;
  bool resolvesKey = false;  // SetKey: shown again through the resolver when its texts change
  uint64_t keyVersion = 0;
  TextStyle style;
  TextLayout layout;
  bool stale = true;
  Vec2 laidOutBox{-1};
  float laidOutScale = 0;
  Color laidOutColor;
  // The last natural size and the last wrapped one, for the layout passes that ask every frame
  // while the string and style stay as they are. Cleared on any change.
  struct Measured {
    float maxWidth = -1;
    float scale = 0;
    Vec2 size{0};
  };
  mutable Measured measured[2];
};

// Added next to a Text, it makes the text touchable and raises onLink with the id of the link clicked;
// a click beside every link raises nothing. Works on world canvases too, along the camera's ray.
class TextLinks : public Component, public PointerClickHandler {
 public:
  Event<const std::string&> onLink;

  void Awake() override;
  void OnPointerClick(PointerEvent& e) override;
};

}  // namespace dravik::ui
