#include "engine/ui/theme.h"
#include "race/hud/countdown_root.h"

namespace dravik {
namespace {

TextStyle BigStyle(float size, Color color) {
  auto style = theme::HeadingStyle();
  style.size = size;
  style.maxSize = size;
  style.color = color;
  style.align = HAlign::Center;
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  return style;
}

// Where a banner stands, its height and its text's scale: the finish line's in the upper middle; the
// countdown's above the large feedback message (the launch's, shown while "GO!" still stands), which
// in portrait leaves room over it and in landscape only a band under the top of the screen.
struct BannerPlace {
  float y = 360, height = 360, scale = 1;
};
constexpr BannerPlace FINISH_PLACE{};
constexpr BannerPlace COUNTDOWN_PORTRAIT{660, 300, 1};
constexpr BannerPlace COUNTDOWN_LANDSCAPE{450, 170, 0.55f};

Ref<Object> Banner(ui::Node parent, std::string name, std::string_view key, bool literal, float size, Color color,
                   float hold, BannerPlace place) {
  size *= place.scale;
  auto node = parent.Child(std::move(name));
  // Narrower than the portrait canvas by the slant's lean, so a long word shrinks rather than runs off.
  node.Free().Anchor(ui::Align::Center).Size(860, place.height).At(0, place.y);
  node.With<ui::CanvasGroup>()->blocksRaycasts = false;
  node.With<HudPop>()->holdSeconds = hold;
  auto style = BigStyle(size, color);
  auto text = (literal ? node.Literal("Text", std::string(key), style) : node.Text("Text", key, style)).Free().Fill();
  text->SetAutoSize(true, size * 0.25f, size);
  text->Owner().Add<ui::Slant>(0.2f);
  node.Obj()->SetActive(false);
  return node.Obj();
}

}  // namespace

Ref<CountdownRoot> CountdownRoot::Create(ui::Node parent, bool landscape) {
  auto node = parent.Child("Countdown");
  node.Fill();
  auto root = node.With<CountdownRoot>();
  auto place = landscape ? COUNTDOWN_LANDSCAPE : COUNTDOWN_PORTRAIT;
  root->countdownItems.push_back(
      Banner(node, "Item0", "COUNTDOWN_GO", false, 260, theme::palette::ACCENT, 1.4f, place));
  for (int k = 1; k <= 3; ++k)
    root->countdownItems.push_back(
        Banner(node, "Item" + std::to_string(k), std::to_string(k), true, 320, theme::palette::TEXT, 0.7f, place));
  root->countDownIntroText = Banner(node, "IntroText", "COUNTDOWN_INTRO", false, 150, theme::palette::TEXT, 0.8f, place);
  return root;
}

Ref<FinishRoot> FinishRoot::Create(ui::Node parent) {
  auto node = parent.Child("Finish");
  node.Fill();
  auto root = node.With<FinishRoot>();
  root->finishText = Banner(node, "FinishText", "INGAME_FINISH", false, 200, theme::palette::ACCENT, 2.2f, FINISH_PLACE);
  return root;
}

}  // namespace dravik
