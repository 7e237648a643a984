#include "devtools/showcase/showcase_dialog.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace dravik::devtools {
namespace {
// Card heights leave the stage in view; the list takes what is left over.
constexpr float PORTRAIT_LIST = 430;
constexpr float LANDSCAPE_LIST = 250;
constexpr int MAX_EXTRA_BALLS = 6;
}  // namespace

void ShowcaseDialog::OnClick_Row(int index) {
  if (selected >= 0) rowChecks[static_cast<size_t>(selected)]->SetActive(false);
  selected = index;
  rowChecks[static_cast<size_t>(index)]->SetActive(true);
  status->SetText(fmt::format("Track {} picked", index + 1));
}

void ShowcaseDialog::OnClick_Kick() {
  if (ball) ball->Kick();
  // The first few kicks each drop another ball onto the slope.
  if (moreBalls && kicks < MAX_EXTRA_BALLS) moreBalls->createBall();
  ++kicks;
  status->SetText(kicks == 1 ? std::string("Ball kicked once") : fmt::format("Ball kicked {} times", kicks));
}

void ShowcaseDialog::OnNameChanged(const std::string& name) {
  status->SetText(name.empty() ? std::string("Pick a track, or kick the ball") : fmt::format("Hello, {}!", name));
}

void ShowcaseDialog::OnBack() {
  // Nothing to close here: back clears the pick instead.
  if (selected >= 0) rowChecks[static_cast<size_t>(selected)]->SetActive(false);
  selected = -1;
  status->SetText("Back: nothing to close");
}

void ShowcaseDialog::Start() { ui::UiSystem::Get().onBack += Bind(&ShowcaseDialog::OnBack); }

void ShowcaseDialog::Update() {
  Vec2 screen = ui::ScreenSize();
  bool landscape = screen.x > screen.y;
  if (placedFor != static_cast<int>(landscape)) PlaceForScreen(landscape);
}

void ShowcaseDialog::PlaceForScreen(bool landscape) {
  placedFor = static_cast<int>(landscape);
  auto rect = card.GetRect();
  Vec2 corner = landscape ? Vec2(1, 0.5f) : Vec2(0.5f, 0);
  rect->SetAnchors(corner, corner);
  rect->SetPivot(corner);
  rect->SetAnchoredPosition(landscape ? Vec2(-32, 0) : Vec2(0, 32));
  list.Size(-1, landscape ? LANDSCAPE_LIST : PORTRAIT_LIST);
}

}  // namespace dravik::devtools
