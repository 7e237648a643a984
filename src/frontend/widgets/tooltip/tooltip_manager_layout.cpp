/*
 * Builds the tooltip's layer in code: a root canvas at the tooltip's sort order, the arrows and
 * the bubble with its image and text, and the manager on the root. The root is inactive meanwhile,
 * so the manager starts only once its canvas and tooltip are set.
 */
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"

namespace dravik {
namespace {
constexpr float BUBBLE_WIDTH = 640;
constexpr float ARROW_SIZE = 44;

// A small diamond half hidden behind the bubble, which reads as the bubble's tip.
Ref<Object> Arrow(ui::Node container, std::string name) {
  auto arrow = container.Panel(std::move(name), theme::palette::LINE, theme::RoundedSprite(6));
  arrow.Free().Anchor(ui::Align::Center).Size(ARROW_SIZE, ARROW_SIZE);
  // Turned by 45 degrees, the 44-unit square is about 62 across before rounding, so roughly 31
  // units show past the bubble's edge.
  arrow.Obj()->SetLocalEulerAngles({0, 0, 45});
  arrow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  return arrow.Obj();
}
}  // namespace

Ref<TooltipManager> TooltipManager::Create(std::string name) {
  using namespace theme::palette;
  auto root = ui::Node::Root(std::move(name), GetSortOrder(SortId::Tooltip));
  root.Obj()->SetActive(false);
  auto layer = root.Child("Tooltip");
  layer.Fill();
  auto tooltip = layer.With<TooltipObject>();

  // Both anchor at the left middle: x runs from the left edge, y from the middle of the screen.
  auto arrows = layer.Child("Arrows");
  // Of no size, it serves as a point that SetContent moves, with both arrows hanging from it.
  arrows.Free().Anchor({0, 0.5f}, {0, 0.5f}).Size(0, 0);
  tooltip->arrowsContainer = arrows.GetRect();
  tooltip->upArrow = Arrow(arrows, "Up");
  tooltip->downArrow = Arrow(arrows, "Down");

  // Added after the arrows, so it draws over them and covers their inner halves.
  auto body = layer.Panel("Body", LINE, theme::RoundedSprite());
  body.Free().Anchor({0, 0.5f}, {0, 0.5f}).Size(BUBBLE_WIDTH, -1);
  // The plate is no tap target: closing comes from the manager's own reading of touches, not from
  // a hit on the bubble.
  body.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  tooltip->tooltipBody = body.GetRect();
  tooltip->tooltipBG = body.Obj()->Get<ui::Image>();
  auto row = body.With<ui::HorizontalLayout>();
  row->padding = ui::Padding::All(theme::GAP + 8);
  row->spacing = theme::GAP;
  row->childAlignment = ui::Align::Left;
  row->expandHeight = false;
  // The height follows the content while the width stays fixed, which is why SetContent rebuilds
  // the layout before it measures.
  body.With<ui::ContentSizeFitter>()->vertical = ui::FitMode::PreferredSize;

  auto imageBox = body.Child("Image");
  imageBox.Size(96, 96);
  tooltip->imageContainer = imageBox.Obj();
  tooltip->imageContent = imageBox.With<ui::Image>();
  tooltip->imageContent->SetRaycastTarget(false);
  auto text = theme::Body(body, "Text", "").Flex(1);
  tooltip->textContent = text->Owner().Add<TextLocalized>();

  auto manager = root.With<TooltipManager>();
  manager->canvas = root.Obj()->Get<ui::Canvas>();
  manager->tooltip = tooltip;
  // Hides the up arrow, so that just one shows from the start.
  tooltip->SetPositioning(TooltipObject::Positioning::Above);
  root.Obj()->SetActive(true);
  return manager;
}

}  // namespace dravik
