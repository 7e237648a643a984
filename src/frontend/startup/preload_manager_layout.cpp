/*
 * Builds the loading scene's whole screen in code and keeps references to the parts that change
 * later. Build creates the shades and title first, then three groups: the loading column, the new
 * player's choice and the development tools. Button presses go to the manager's OnClick methods or
 * to Debug_SkipFtue, while texts, bar and roots are stored in members for the start-up code to
 * fill, show or hide. Those members are unset until Build has run, so it must come before any use
 * of them.
 */
#include "toolbox/json_fields.h"
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/widgets/loading_spinner.h"
#include "toolbox/ui/brand_title.h"

namespace dravik {
namespace {

// A full-width strip pinned to the bottom of the screen, laying its children out from the top.
ui::Node BottomColumn(ui::Node parent, std::string name, float height) {
  // The sides get 24 more than the usual margin; the top and bottom get none, so the first child
  // starts at the strip's upper edge.
  auto column = parent.Column(std::move(name), {.gap = theme::GAP, .padding = ui::Padding::Sides(theme::MARGIN + 24, 0)});
  // The pivot is on the bottom edge, so the height grows upwards from 150: a strip of 520 covers
  // 150 to 670 above the screen's bottom.
  column.Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 150).FullWidth(height);
  // Landscape: a portrait column at the right, beside the car.
  auto limit = column.With<ui::WidthLimit>();
  limit->maxWidth = 760;
  limit->side = 1;
  limit->inset = theme::MARGIN;
  return column;
}

}  // namespace

// Call it once. It removes nothing first, so a second call would add a second set of widgets and
// point the members at that one.
void PreloadManager::Build() {
  using namespace theme::palette;
  ui::Node root(OwnerRef());
  root.Fill();
  // The scene's picture (a diorama under its sky) shows through: shades keep the title and the
  // buttons readable over it, and the slate shows where the scene draws nothing.
  root.Panel("Background", BACKGROUND.WithAlpha(0.2f)).Fill();
  // The two shades leave a gap: the top one starts at 66% of the height and the bottom one ends at
  // 36%, so the 30% between them is dimmed only by the 0.2 slate.
  root.Panel("TopShade", BACKGROUND.WithAlpha(0.55f)).Anchor({0, 0.66f}, {1, 1});
  root.Panel("BottomShade", BACKGROUND.WithAlpha(0.82f)).Anchor({0, 0}, {1, 0.36f});
  // The game's name.
  BrandTitle(root, 360, "PRELOAD_TAGLINE");  // where the fader shows it while a scene loads

  // Loading: spinner, what is loading, the pack download, and the retry.
  auto loading = BottomColumn(root, "Loading", 520);
  rootLoading = loading.Obj();
  auto spin = LoadingSpinner(loading, "Spinner", 30);
  spin.Size(-1, 60);
  spinner = spin.Obj();
  auto info = loading.Child("LoadingInfo");
  info.Size(-1, 120);
  // The group sits on a wrapper around the text, so the message can be faded as a whole without
  // touching the text's own style.
  loadingInfoRoot = info.With<ui::CanvasGroup>();
  auto infoStyle = theme::BodyStyle();
  infoStyle.align = HAlign::Center;
  infoStyle.verticalAlign = VAlign::Middle;
  textLoadingInfo = info.Text("Text", "", infoStyle).Fill();
  auto progress = loading.Column("Progress", {.gap = 12});
  progress.Size(-1, 110);
  rootProgress = progress.Obj();
  auto track = theme::Card(progress, "Track", SUNKEN);
  track.Size(-1, 36);
  auto fill = theme::Card(track, "Fill", ACCENT);
  fill.Fill(6);
  imageProgressFill = fill.Obj()->Get<ui::Image>();
  // The bar keeps its full size and draws only a part of itself: a fill amount of 0.25 shows a
  // quarter of the track. It starts at 0, before any pack has reported.
  imageProgressFill->SetType(ui::ImageType::Filled);
  imageProgressFill->SetFill(ui::FillMethod::Horizontal);
  imageProgressFill->SetFillAmount(0);
  auto sizes = progress.Row("Sizes", {.gap = theme::GAP});
  sizes.Size(-1, 48);
  auto left = theme::CaptionStyle();
  textSizeCurrent = sizes.Literal("Current", "", left).Flex(1);
  auto right = theme::CaptionStyle();
  right.align = HAlign::Right;
  textSizeTarget = sizes.Literal("Target", "", right).Flex(1);
  buttonRetry = theme::PrimaryButton(loading, "Retry", "GENERAL_RETRY", Bind(&PreloadManager::OnClick_RetryDownload))
                    ->OwnerRef();
  debug_ButtonContinue =
      theme::QuietButton(loading, "DebugContinue", "PRELOAD_DEBUG_CONTINUE", Bind(&PreloadManager::OnClick_DebugContinue))
          ->OwnerRef();
  auto modes = loading.Row("Modes", {.gap = theme::GAP, .expand = true});
  modes.Size(-1, theme::BUTTON_HEIGHT);
  buttonRoot = modes.Obj();
  theme::PrimaryButton(modes, "PlayOnline", "PRELOAD_PLAY_ONLINE", Bind(&PreloadManager::OnClick_PlayOnline));
  theme::QuietButton(modes, "PlayOffline", "PRELOAD_PLAY_OFFLINE", Bind(&PreloadManager::OnClick_PlayOffline));
  // The switch is a child of the loading column, not of the Modes row. Hiding buttonRoot therefore
  // does not hide it, and it has to be shown and hidden separately.
  toggleErrorCases = theme::Toggle(loading, "ErrorCases", "PRELOAD_DEBUG_ERRORS", false,
                                   Bind([this](bool on) { OnToggle_ToggleErrorCases(on); }));
  toggleErrorCases->Owner().SetActive(false);

  // A new player's choice: the first race, or an existing account.
  auto ftue = BottomColumn(root, "Ftue", 520);
  rootFtue = ftue.Obj();
  theme::PrimaryButton(ftue, "StartFtue", "PRELOAD_START", Bind(&PreloadManager::OnClick_StartFtue)).Size(-1, 160);
  theme::QuietButton(ftue, "LoginUser", "PRELOAD_SIGN_IN", Bind(&PreloadManager::OnClick_LoginUser));
  auto legal = ftue.Row("Legal", {.gap = theme::GAP, .expand = true});
  legal.Size(-1, 110);
  theme::QuietButton(legal, "Terms", "PRELOAD_TERMS", Bind(&PreloadManager::OnClick_TOS));
  theme::QuietButton(legal, "Privacy", "PRELOAD_PRIVACY", Bind(&PreloadManager::OnClick_PrivacyPolicy));

  // Development: the build, what start-up is doing, the first-time-flow skips and the engine's scenes.
  auto dev = root.Column("Dev", {.gap = 12, .padding = ui::Padding::All(theme::MARGIN), .stretch = true});
  dev.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(700);
  textBuildInfo = dev.Literal("BuildInfo", "", theme::CaptionStyle());
  textDebugInfo = dev.Literal("DebugInfo", "", theme::CaptionStyle());
  textLogging = dev.Literal("Log", "", theme::CaptionStyle());
  auto tools = dev.Row("Tools", {.gap = theme::GAP, .stretch = false});
  tools.Size(-1, 110);
  // The member holds the whole tools row, not just the skip button. Hiding it also hides the
  // skip-all button and the development scene button.
  debug_SkipButton = tools.Obj();
  theme::QuietButton(tools, "DebugSkip", "PRELOAD_DEBUG_SKIP", Bind([this] {
                       debug_FtueStepRoot->SetActive(!debug_FtueStepRoot->ActiveSelf());
                     }));
  debug_SkipAllButton = theme::QuietButton(tools, "DebugSkipAll", "PRELOAD_DEBUG_SKIP_ALL",
                                           Bind([this] { Debug_SkipFtue(std::nullopt); }))
                            ->OwnerRef();
  // Read once, while building: a scene name set after this point adds no button.
  if (!developmentScene.empty())
    theme::QuietButton(tools, "DevelopmentScene", "PRELOAD_DEBUG_SHOWCASE",
                       Bind(&PreloadManager::OnClick_DevelopmentScene));
  auto steps = theme::List(dev, "FtueSteps", 420);
  debug_FtueStepRoot = steps.view->OwnerRef();
  // The rows start at 1, so the state numbered 0 gets none, and X_Complete itself is included. The
  // loop relies on the states having consecutive numbers; one inserted before X_Complete gets its
  // row without a change here.
  for (int s = 1; s <= static_cast<int>(FtueState::X_Complete); ++s) {
    auto state = static_cast<FtueState>(s);
    auto row = theme::ListRow(steps.content, "Step" + std::to_string(s));
    row.Size(-1, 100);
    auto button = row.With<ui::Button>();
    *button->onClick += Bind([this, state] { Debug_SkipFtue(state); });
    row.Literal("Name", std::string(json::EnumToString(state)), theme::BodyStyle());
  }
}

}  // namespace dravik
