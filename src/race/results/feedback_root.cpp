#include "race/results/feedback_root.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/theme.h"
#include "race/session/player_data_root.h"
#include "race/session/session_manager.h"
#include "visuals/car/car_visualization.h"
#include "visuals/car/player_visualization.h"

namespace dravik {
namespace {

TextStyle StarStyle(float size) {
  auto s = theme::IconStyle(size);
  s.align = HAlign::Center;
  s.verticalAlign = VAlign::Middle;
  return s;
}

}  // namespace

Ref<FeedbackRoot> FeedbackRoot::Create(ui::Node parent, bool landscape) {
  auto root = parent.Child("FeedbackRoot");
  root.Fill();
  // Smaller in landscape, where the screen is short.
  root.Obj()->SetLocalScale(Vec3(landscape ? 0.6f : 1.0f));
  auto self = root.With<FeedbackRoot>();

  // The star message rows. Portrait: in the top right corner under the placement, clear of the split
  // times down the left; landscape: across the top middle, where the wide screen leaves room.
  const float rowWidth = landscape ? 600 : PORTRAIT_ROW_WIDTH;
  auto area = root.Child("StarMessages");
  if (landscape)
    area.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).Size(rowWidth, 2 * self->rowHeight).At(0, -150);
  else
    area.Free().Anchor({1, 1}, {1, 1}).Pivot(1, 1).Size(rowWidth, 2 * self->rowHeight).At(-theme::MARGIN, -200);
  self->starArea = area.Obj();
  for (int i = 0; i < MAX_ROWS; ++i) {
    auto& row = self->rows[static_cast<size_t>(i)];
    auto panel = area.Panel("Message" + std::to_string(i), Color::Rgb(0x161c26, 0.78f), theme::RoundedSprite(40));
    panel.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).Size(rowWidth, self->rowHeight - 12).At(0, 0);
    auto line = panel.Row("Line", {.gap = 12, .padding = ui::Padding::All(12), .align = ui::Align::Center, .stretch = false});
    line.Free().Fill();
    // A long word shrinks to fit beside the three stars rather than pushing them out of the row.
    auto style = theme::HeadingStyle();
    style.size = 46;
    style.align = HAlign::Center;
    style.verticalAlign = VAlign::Middle;
    style.wrap = false;
    style.autoSize = true;
    style.minSize = 28;
    style.maxSize = 46;
    row.text = line.Text("Text", "", style);
    ui::Node(row.text->OwnerRef()).Size(rowWidth - 24 - 3 * (STAR_BOX + 12), self->rowHeight - 36);
    for (size_t s = 0; s < row.stars.size(); ++s) {
      row.stars[s] = line.Literal("Star" + std::to_string(s), theme::IconText(theme::Icon::Star), StarStyle(48));
      ui::Node(row.stars[s]->OwnerRef()).Size(STAR_BOX, STAR_BOX);
    }
    row.object = panel.Obj();
    row.object->SetActive(false);
  }

  // The large message: a splash behind two bold lines and a row of stars, in the upper middle. In
  // portrait it sits under the split times and above the horizon, and leaves the progress bar and the
  // nitro meter at the sides in view.
  auto large = root.Child("LargeMessage");
  large.Free().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).Size(LARGE_WIDTH, LARGE_HEIGHT).At(0, landscape ? 380 : 210);
  auto splashNode = large.Panel("Splash", theme::palette::ACCENT, theme::RoundedSprite(90));
  splashNode.Free().Fill();
  self->splash = splashNode.Obj();
  auto column = large.Column("Lines", {.gap = 4, .padding = ui::Padding::All(24), .align = ui::Align::Center, .stretch = false});
  column.Free().Fill();
  auto line1 = theme::HeadingStyle();
  line1.size = 58;
  line1.align = HAlign::Center;
  auto line2 = line1;
  line2.size = 84;
  self->largeLine1 = column.Text("Line1", "", line1);
  self->largeLine2 = column.Text("Line2", "", line2);
  auto stars = column.Row("Stars", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  for (size_t s = 0; s < self->largeStars.size(); ++s) {
    self->largeStars[s] = stars.Literal("Star" + std::to_string(s), theme::IconText(theme::Icon::Star), StarStyle(80));
    ui::Node(self->largeStars[s]->OwnerRef()).Size(90, 90);
  }
  self->largeRoot = large.Obj();
  self->largeRoot->SetActive(false);
  return self;
}

void FeedbackRoot::Awake() {
  ControlFeedbackSystem::SetDisplay(this);
  RaceFeedback::SetCurrent(this);
}

void FeedbackRoot::OnDestroy() {
  ControlFeedbackSystem::SetDisplay(nullptr);
  if (RaceFeedback::Current() == this) RaceFeedback::SetCurrent(nullptr);
}

void FeedbackRoot::Initialize(Ref<PlayerDataRoot> localPlayer) {
  local = localPlayer;
  if (!SessionManager::HasInstance()) {
    ControlFeedbackSystem::ResetEffects();
    return;
  }
  auto params = SessionManager::Instance()->SessionParameters();
  ControlFeedbackSystem::Initialize(params ? ControlFeedbackSystem::DurabilityAmountsOf(*params) : std::nullopt);
}

void FeedbackRoot::ShowCarEffect(int32_t amount) {
  if (!local || !local->Visualization()) return;
  if (auto car = local->Visualization()->Visualization()) car->ShowEffect(amount);
}

void FeedbackRoot::FixedUpdate() {
  // The local car's corner drift, each fixed step while it races.
  if (!local || !local->Logic()) return;
  if (local->Logic()->CurrentState() != CarLogic::State::Running) return;
  ControlFeedbackSystem::TickDrift(local->Logic()->CornerProgress(), true);
}

bool FeedbackRoot::HasStarMessage(int32_t id) const {
  return std::any_of(rows.begin(), rows.end(), [id](const Row& r) { return r.active && r.id == id; });
}

int32_t FeedbackRoot::ActiveRows() const {
  return static_cast<int32_t>(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.active; }));
}

bool FeedbackRoot::CreateStarMessage(int32_t id, const std::string& key) {
  if (HasStarMessage(id)) return false;
  auto free = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return !r.active; });
  if (free == rows.end()) return false;
  // The star rows overlap the large message: it steps back, keeping at least half a second.
  for (auto& m : queue) {
    m.background = true;  // also one still waiting: it shows in the background
    if (m.shown) m.timer = std::min(m.timer, 0.5f);
  }
  free->slot = ActiveRows();
  free->id = id;
  free->active = true;
  free->hideAt.reset();
  free->text->SetKey(key);
  free->toY = free->fromY = -static_cast<float>(free->slot) * rowHeight;
  free->tween = 1;
  LayOut(*free);
  free->object->SetActive(true);
  SetStarMessageStars(id, 0, false);
  return true;
}

void FeedbackRoot::SetStarMessageStars(int32_t id, int32_t numComplete, bool showPartial) {
  for (auto& row : rows) {
    if (!row.active || row.id != id) continue;
    row.hideAt.reset();  // a hiding message returns to full size
    for (int32_t s = 0; s < static_cast<int32_t>(row.stars.size()); ++s) {
      bool filled = s < numComplete;
      bool outline = showPartial && s == std::max(numComplete, 0);
      row.stars[static_cast<size_t>(s)]->Owner().SetActive(filled || outline);
      row.stars[static_cast<size_t>(s)]->SetColor(filled ? theme::palette::ACCENT : theme::palette::LINE);
    }
  }
}

void FeedbackRoot::HideStarMessage(int32_t id, float delay) {
  for (auto& row : rows)
    if (row.active && row.id == id && !row.hideAt) row.hideAt = Time::Now() + delay;
}

void FeedbackRoot::LayOut(Row& row) {
  float p = std::clamp(row.tween, 0.0f, 1.0f);
  float y = row.fromY + (row.toY - row.fromY) * p * p;  // ease in
  ui::Node(row.object).At(0, y);
}

void FeedbackRoot::ShowLargeMessage(bool positive, std::optional<std::string> line1, std::optional<std::string> line2,
                                    int32_t numStars) {
  double now = Time::Now();
  // Each earlier message still queued goes in turn, 0.4 s apart; one still waiting never shows. A
  // message already on its way out keeps its time.
  size_t n = 0;
  for (auto& m : queue) {
    if (m.cancelAt) continue;
    ++n;
    if (!m.shown) m.showAt = -1;  // its show is stopped
    m.cancelAt = now + static_cast<double>(n) * QUEUE_DELAY;
  }
  std::erase_if(queue, [](const Large& m) { return !m.shown; });
  Large next{positive, std::move(line1), std::move(line2), std::clamp(numStars, 0, 3),
             now + static_cast<double>(n) * QUEUE_DELAY};
  next.shown = n == 0;  // with nothing before it, it shows at once
  queue.push_back(std::move(next));
}

void FeedbackRoot::HideMessages() {
  double now = Time::Now();
  for (auto& m : queue) m.cancelAt = std::min(m.cancelAt.value_or(now + 0.1), now + 0.1);
}

std::optional<std::pair<std::string, std::string>> FeedbackRoot::ShownLargeMessage() const {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it)
    if (it->shown) return std::pair{it->line1.value_or(""), it->line2.value_or("")};
  return std::nullopt;
}

void FeedbackRoot::Update() {
  double now = Time::Now();
  for (auto& row : rows) {
    if (!row.active) continue;
    if (row.tween < 1) {
      row.tween += Time::Delta() / ROW_TWEEN;
      LayOut(row);
    }
    if (!row.hideAt || now < *row.hideAt) continue;
    row.active = false;
    row.object->SetActive(false);
    // The rows below move up one.
    for (auto& other : rows)
      if (other.active && other.slot >= row.slot) {
        other.fromY = -static_cast<float>(other.slot) * rowHeight;
        other.slot -= 1;
        other.toY = -static_cast<float>(other.slot) * rowHeight;
        other.tween = 0;
      }
    row.slot = -1;
  }
  for (auto& m : queue) {
    if (!m.shown && m.showAt >= 0 && now >= m.showAt) m.shown = true, m.timer = 0;
    if (m.shown) {
      m.timer += Time::Delta();
      if (m.timer >= MESSAGE_DURATION && !m.cancelAt) m.cancelAt = now;
    }
  }
  std::erase_if(queue, [now](const Large& m) { return (m.cancelAt && now >= *m.cancelAt) || m.showAt < 0; });
  Draw();
}

void FeedbackRoot::Draw() {
  const Large* showing = nullptr;
  for (auto it = queue.rbegin(); it != queue.rend() && !showing; ++it)
    if (it->shown) showing = &*it;
  largeRoot->SetActive(showing != nullptr);
  if (!showing) return;
  largeRoot->SetLocalScale(Vec3(showing->background ? BACKGROUND_SCALE : 1.0f));
  largeLine1->SetKey(showing->line1.value_or(""));
  largeLine1->Owner().SetActive(showing->line1.has_value() && !showing->line1->empty());
  largeLine2->SetKey(showing->line2.value_or(""));
  splash->Get<ui::Image>()->SetColor(showing->positive ? theme::palette::ACCENT : Color::Rgb(0xd8344a));
  for (int32_t s = 0; s < 3; ++s) largeStars[static_cast<size_t>(s)]->Owner().SetActive(s < showing->stars);
}

}  // namespace dravik
