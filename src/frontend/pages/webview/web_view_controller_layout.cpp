/*
 * Builds the page's dimmer and top navigation bar, and keeps the parts that the controller later
 * changes: the dimmer image and the back and forward buttons.
 */
#include "engine/ui/graphic.h"
#include "engine/ui/theme.h"
#include "frontend/pages/webview/web_view_controller.h"

namespace dravik {

void WebViewController::Build(ui::Node root) {
  // This is the colour that the fade ends at. The shade starts with it too, and Create clears it
  // right after Build.
  dimmerColor = theme::palette::DIMMER;
  auto shade = root.Panel("Dimmer", dimmerColor);
  shade.Fill();
  dimmer = shade.Obj()->Get<ui::Image>();
  // The view's own page sits between the margins; the bar above it carries the navigation.
  auto bar = root.Panel("WebViewBar", theme::palette::PANEL);
  // The bar is anchored to both top corners, so it spans the canvas width.
  bar.Anchor(Vec2(0, 1), Vec2(1, 1)).Pivot(0.5f, 1).Size(-1, 160);
  auto row = bar.Row("Buttons", {.gap = theme::GAP});
  row.Fill(24);
  buttonNavigateBack = theme::IconButton(row, "WebViewBack", theme::Icon::Back, Bind(&WebViewController::OnClick_NavigateBack))->OwnerRef();
  buttonNavigateForward =
      theme::IconButton(row, "WebViewForward", theme::Icon::Play, Bind(&WebViewController::OnClick_NavigateForward))->OwnerRef();
  // The invisible spacer takes the spare width and pushes the close button to the right end.
  row.Panel("Spacer", Color(0, 0, 0, 0)).Flex(1);
  theme::IconButton(row, "WebViewClose", theme::Icon::Close, Bind(&WebViewController::OnClick_CloseWebView));
}

}  // namespace dravik
