#include "race/results/feedback_root.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/rect.h"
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

// A white splat of paint for the large message's background: a blob whose rim bulges in `lobes`
// rounded waves, with a few drops thrown off beside it. Each kind has its own lobes and drops.
ui::Sprite SplashSprite(int32_t kind) {
  constexpr int W = 256, H = 144;
  Image picture(W, H);
  const int lobes = 5 + 2 * kind;
  const float phase = 0.9f * static_cast<float>(kind);
  struct Drop {
    float x, y, r;
  };
  const Drop drops[3][3] = {{{0.06f, 0.25f, 0.05f}, {0.93f, 0.78f, 0.04f}, {0.9f, 0.18f, 0.03f}},
                            {{0.08f, 0.8f, 0.045f}, {0.95f, 0.4f, 0.05f}, {0.12f, 0.12f, 0.03f}},
                            {{0.05f, 0.5f, 0.04f}, {0.94f, 0.85f, 0.035f}, {0.88f, 0.1f, 0.045f}}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / W * 2 - 1, v = (static_cast<float>(y) + 0.5f) / H * 2 - 1;
      float angle = std::atan2(v, u), radius = std::sqrt(u * u / 0.78f + v * v / 0.74f);
      float rim = 1 + 0.07f * std::sin(static_cast<float>(lobes) * angle + phase) +
                  0.04f * std::sin(static_cast<float>(2 * lobes + 1) * angle - phase);
      float a = Clamp01((rim - radius) * 40);
      for (const auto& d : drops[kind % 3]) {
        float dx = (static_cast<float>(x) + 0.5f) / W - d.x, dy = ((static_cast<float>(y) + 0.5f) / H - d.y) * H / W;
        a = std::max(a, Clamp01((d.r - std::sqrt(dx * dx + dy * dy)) * 400));
      }
      picture.SetPixel(x, y, Color{1, 1, 1, a});
    }
  ui::Sprite sprite;
  sprite.texture = std::make_shared<Texture>(std::move(picture), "Splash" + std::to_string(kind));
  return sprite;
}

}  // namespace

Ref<FeedbackRoot> FeedbackRoot::Create(ui::Node parent, bool landscape) {
  auto root = parent.Child("FeedbackRoot");
  root.Fill();
  // Smaller in landscape, where the screen is short.
  root.Obj()->SetLocalScale(Vec3(landscape ? 0.6f : 1.0f));
  auto self = root.With<FeedbackRoot>();

  // The message areas' rows. The star area, portrait: in the top right corner under the placement,
  // clear of the split times down the left; landscape: across the top middle, where the wide screen
  // leaves room. The general area stands under it, in the middle.
  const float rowWidth = landscape ? 600 : PORTRAIT_ROW_WIDTH;
  auto buildArea = [&](Area& into, const char* name, bool overlaps) {
    auto area = root.Child(name);
    into.root = area.Obj();
    into.overlapsLargeMessages = overlaps;
    for (int i = 0; i < MAX_ROWS; ++i) {
      auto& row = into.rows[static_cast<size_t>(i)];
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
      row.text = line.Text("Text", "", style).Size(rowWidth - 24 - 3 * (STAR_BOX + 12), self->rowHeight - 36);
      for (size_t s = 0; s < row.stars.size(); ++s) {
        row.stars[s].icon = line.Literal("Star" + std::to_string(s), theme::IconText(theme::Icon::Star), StarStyle(48))
                                .Size(STAR_BOX, STAR_BOX);
      }
      row.object = panel.Obj();
      row.group = panel.Obj()->Add<ui::CanvasGroup>();
      row.group->blocksRaycasts = false;
      row.object->SetActive(false);
    }
    return area;
  };
  // Both areas stand at one height for the orientation, each keeping its own x.
  const float areaY = landscape ? AREA_Y_LANDSCAPE : AREA_Y_PORTRAIT;
  auto stars = buildArea(self->starArea, "StarMessages", true);
  if (landscape)
    stars.Free().Anchor({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).Size(rowWidth, 2 * self->rowHeight).At(0, areaY);
  else
    stars.Free().Anchor({1, 1}, {1, 1}).Pivot(1, 1).Size(rowWidth, 2 * self->rowHeight).At(-theme::MARGIN, areaY);
  auto general = buildArea(self->messagesArea, "Messages", false);
  general.Free().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).Pivot(0.5f, 1).Size(rowWidth, 2 * self->rowHeight).At(0, areaY);

  // The large message: a splash behind two bold lines and a row of stars, in the upper middle. In
  // portrait it sits under the split times and above the horizon, and leaves the progress bar and the
  // nitro meter at the sides in view.
  auto large = root.Child("LargeMessage");
  large.Free().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}).Size(LARGE_WIDTH, LARGE_HEIGHT).At(0, landscape ? 380 : 210);
  for (int32_t k = 0; k < SPLASH_KINDS; ++k) self->splashSprites[static_cast<size_t>(k)] = SplashSprite(k);
  auto splashNode = large.Child("Splash");
  splashNode.Free().Fill(-60);
  splashNode.With<ui::Image>()->SetSprite(self->splashSprites[0]);
  splashNode.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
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
  auto starRow = column.Row("Stars", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  for (size_t s = 0; s < self->largeStars.size(); ++s) {
    self->largeStars[s] =
        starRow.Literal("Star" + std::to_string(s), theme::IconText(theme::Icon::Star), StarStyle(80)).Size(90, 90);
  }
  self->largeRoot = large.Obj();
  self->largeAnchor = {0, landscape ? 380.0f : 210.0f};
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

FeedbackRoot::Row* FeedbackRoot::FindRow(Area& area, int32_t id) {
  for (auto& row : area.rows)
    if (row.active && row.id == id) return &row;
  return nullptr;
}

const FeedbackRoot::Row* FeedbackRoot::FindRow(const Area& area, int32_t id) const {
  for (const auto& row : area.rows)
    if (row.active && row.id == id) return &row;
  return nullptr;
}

bool FeedbackRoot::HasStarMessage(int32_t id) const { return FindRow(starArea, id) != nullptr; }
bool FeedbackRoot::HasSmallMessage(int32_t id) const { return FindRow(messagesArea, id) != nullptr; }

int32_t FeedbackRoot::ActiveRows() const {
  return static_cast<int32_t>(std::count_if(starArea.rows.begin(), starArea.rows.end(), [](const Row& r) { return r.active; }));
}

int32_t FeedbackRoot::ActiveSmallRows() const {
  return static_cast<int32_t>(
      std::count_if(messagesArea.rows.begin(), messagesArea.rows.end(), [](const Row& r) { return r.active; }));
}

bool FeedbackRoot::CreateStarMessage(int32_t id, const std::string& key) { return CreateMessage(starArea, id, key); }
bool FeedbackRoot::CreateSmallMessage(int32_t id, const std::string& key) { return CreateMessage(messagesArea, id, key); }

bool FeedbackRoot::CreateMessage(Area& area, int32_t id, const std::string& key) {
  if (FindRow(area, id)) return false;
  auto free = std::find_if(area.rows.begin(), area.rows.end(), [](const Row& r) { return !r.active; });
  if (free == area.rows.end()) return false;
  // An area over the large message sends it back, keeping it at least half a second.
  if (area.overlapsLargeMessages)
    for (auto& m : queue) {
      m.background = true;  // also one still waiting: it shows in the background
      if (m.shown) m.timer = std::min(m.timer, 0.5f);
    }
  free->slot = static_cast<int32_t>(std::count_if(area.rows.begin(), area.rows.end(), [](const Row& r) { return r.active; }));
  free->id = id;
  free->active = true;
  free->text->SetKey(key);
  free->toY = free->fromY = -static_cast<float>(free->slot) * rowHeight;
  free->tween = 1;
  LayOut(*free);
  // "Show": it comes in from clear and a little small.
  free->size = 0;
  free->group->alpha = 0;
  free->object->SetActive(true);
  SetStars(*free, 0, false);
  free->isHiding = false;
  free->shouldDisable = false;
  free->disableAt.clear();
  Animate(*free, 1, ROW_SHOW);
  return true;
}

void FeedbackRoot::Animate(Row& row, float target, float seconds) {
  row.sizeTarget = target;
  row.sizeRate = seconds > 0 ? 1 / seconds : 0;
  if (row.sizeRate == 0) row.size = target;
}

void FeedbackRoot::SetStarState(Star& star, StarState state) {
  switch (state) {
    case StarState::Undefined:
    case StarState::Hidden:
      star.icon->Owner().SetActive(false);
      star.appearFrom.reset();
      return;
    case StarState::Outline:
      star.appearSet = false;
      star.appearFrom.reset();
      star.icon->SetColor(theme::palette::LINE);
      star.icon->Owner().SetLocalScale(Vec3(1));
      star.icon->Owner().SetActive(true);
      return;
    case StarState::Filled:
      star.icon->SetColor(theme::palette::ACCENT);
      star.icon->Owner().SetActive(true);
      if (!star.appearSet) {  // "Appear", once
        star.appearSet = true;
        star.appearFrom = Time::Now();
        star.icon->Owner().SetLocalScale(Vec3(0, 0, 1));
      } else if (!star.appearFrom) {
        star.icon->Owner().SetLocalScale(Vec3(1));
      }
      return;
  }
}

void FeedbackRoot::SetStars(Row& row, int32_t numComplete, bool showPartial) {
  const int32_t count = static_cast<int32_t>(row.stars.size());
  if (numComplete > 0 || showPartial) {
    int32_t used = std::clamp(numComplete, 0, count);
    for (int32_t s = 0; s < used; ++s) SetStarState(row.stars[static_cast<size_t>(s)], StarState::Filled);
    if (showPartial && used < count) SetStarState(row.stars[static_cast<size_t>(used++)], StarState::Outline);
    for (int32_t s = used; s < count; ++s) SetStarState(row.stars[static_cast<size_t>(s)], StarState::Hidden);
    // Stars shown bring a hiding message back to full size ("FullSize"); clearing them leaves it hiding.
    if (row.isHiding) {
      row.isHiding = false;
      Animate(row, 1, ROW_FULL_SIZE);
    }
    return;
  }
  for (auto& star : row.stars) SetStarState(star, StarState::Hidden);
}

void FeedbackRoot::SetStarMessageStars(int32_t id, int32_t numComplete, bool showPartial) {
  if (auto* row = FindRow(starArea, id)) SetStars(*row, numComplete, showPartial);
}

void FeedbackRoot::SetSmallMessageStars(int32_t id, int32_t numComplete, bool showPartial) {
  if (auto* row = FindRow(messagesArea, id)) SetStars(*row, numComplete, showPartial);
}

void FeedbackRoot::HideStarMessage(int32_t id, float delay) { Hide(starArea, id, delay); }

void FeedbackRoot::HideSmallMessage(int32_t id, float delay) { Hide(messagesArea, id, delay); }

void FeedbackRoot::Hide(Area& area, int32_t id, float delay) {
  auto* row = FindRow(area, id);
  if (!row) return;
  // "Hide": it shrinks away within its delay; a row revived meanwhile stays when the delay is up.
  row->isHiding = true;
  Animate(*row, 0, std::min(std::max(delay, 0.0f), ROW_HIDE));
  row->disableAt.push_back(Time::Now() + std::max(delay, 0.0f));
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
  if (n == 0) OnShown(next);  // with nothing before it, it shows at once
  queue.push_back(std::move(next));
}

void FeedbackRoot::HideMessages() {
  double now = Time::Now();
  // Only a message on screen and not already going is cancelled; one still waiting shows in its turn.
  for (auto& m : queue)
    if (m.shown && !m.cancelAt) m.cancelAt = now + 0.1;
}

std::optional<std::pair<std::string, std::string>> FeedbackRoot::ShownLargeMessage() const {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it)
    if (it->shown) return std::pair{it->line1.value_or(""), it->line2.value_or("")};
  return std::nullopt;
}

void FeedbackRoot::UpdateArea(Area& area) {
  double now = Time::Now();
  for (auto& row : area.rows) {
    if (!row.active) continue;
    if (row.tween < 1) {
      row.tween += Time::Delta() / ROW_TWEEN;
      LayOut(row);
    }
    // Each hide whose delay is up disables the row unless stars revived it meanwhile.
    std::erase_if(row.disableAt, [&](double at) {
      if (now < at) return false;
      row.shouldDisable = row.isHiding;
      return true;
    });
    if (row.shouldDisable) {
      Disable(area, row);
      continue;
    }
    if (row.size != row.sizeTarget) {
      float step = row.sizeRate * Time::Delta();
      row.size = row.size < row.sizeTarget ? std::min(row.size + step, row.sizeTarget) : std::max(row.size - step, row.sizeTarget);
    }
    row.group->alpha = row.size;
    row.object->SetLocalScale(Vec3(ROW_HIDDEN_SCALE + (1 - ROW_HIDDEN_SCALE) * row.size, ROW_HIDDEN_SCALE + (1 - ROW_HIDDEN_SCALE) * row.size, 1));
    for (auto& star : row.stars) {
      if (!star.appearFrom) continue;
      // From nothing to a little beyond full size and back.
      float p = Clamp01(static_cast<float>(now - *star.appearFrom) / STAR_POP);
      float scale = p < 0.7f ? 1.2f * p / 0.7f : 1.2f - 0.2f * (p - 0.7f) / 0.3f;
      star.icon->Owner().SetLocalScale(Vec3(scale, scale, 1));
      if (p >= 1) star.appearFrom.reset();
    }
  }
}

void FeedbackRoot::OnDisable() {
  for (auto* area : {&starArea, &messagesArea})
    for (auto& row : area->rows) {
      if (!row.object) continue;
      row.active = row.isHiding = row.shouldDisable = false;
      row.disableAt.clear();
      row.slot = -1;
      row.object->SetActive(false);
    }
}

void FeedbackRoot::Disable(Area& area, Row& row) {
  row.active = false;
  row.shouldDisable = false;
  row.isHiding = false;
  row.disableAt.clear();  // its pending hides go with it
  row.object->SetActive(false);
  // The rows below move up one.
  for (auto& other : area.rows)
    if (other.active && other.slot >= row.slot) {
      other.fromY = -static_cast<float>(other.slot) * rowHeight;
      other.slot -= 1;
      other.toY = -static_cast<float>(other.slot) * rowHeight;
      other.tween = 0;
    }
  row.slot = -1;
}

void FeedbackRoot::OnShown(Large& message) {
  message.shown = true;
  message.timer = 0;
  // Each showing draws its splash anew.
  message.splash = World::Get().Rng().Range(0, SPLASH_KINDS);
}

void FeedbackRoot::Update() {
  double now = Time::Now();
  UpdateArea(starArea);
  UpdateArea(messagesArea);
  for (auto& m : queue) {
    if (!m.shown && m.showAt >= 0 && now >= m.showAt) OnShown(m);
    if (m.shown) {
      m.timer += Time::Delta();
      if (m.timer >= MESSAGE_DURATION && !m.cancelAt) m.cancelAt = now;
      // The stars wait while the feedback is hidden, then pop in one after another.
      if (!m.starsFrom && m.stars > 0 && Owner().ActiveInHierarchy()) m.starsFrom = now;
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
  // A mistake shakes.
  Vec2 offset(0);
  if (!showing->positive) {
    auto& rng = World::Get().Rng();
    offset = {rng.Range(-SHAKE, SHAKE), rng.Range(-SHAKE, SHAKE)};
  }
  ui::Node(largeRoot).At(largeAnchor.x + offset.x, largeAnchor.y + offset.y);
  largeLine1->SetKey(showing->line1.value_or(""));
  largeLine1->Owner().SetActive(showing->line1.has_value() && !showing->line1->empty());
  largeLine2->SetKey(showing->line2.value_or(""));
  if (auto image = splash->Get<ui::Image>()) {
    image->SetSprite(splashSprites[static_cast<size_t>(std::clamp(showing->splash, 0, SPLASH_KINDS - 1))]);
    image->SetColor(showing->positive ? theme::palette::ACCENT : Color::Rgb(0xd8344a));
  }
  double now = Time::Now();
  for (int32_t s = 0; s < 3; ++s) {
    auto& star = largeStars[static_cast<size_t>(s)];
    float age = showing->starsFrom ? static_cast<float>(now - *showing->starsFrom) - STAR_STAGGER * static_cast<float>(s) : -1;
    bool shown = s < showing->stars && age >= 0;
    star->Owner().SetActive(shown);
    if (!shown) continue;
    // From nothing to a little beyond full size and back.
    float p = Clamp01(age / STAR_POP);
    float scale = p < 0.7f ? 1.2f * p / 0.7f : 1.2f - 0.2f * (p - 0.7f) / 0.3f;
    star->Owner().SetLocalScale(Vec3(scale, scale, 1));
  }
}

int32_t FeedbackRoot::ShownSplash() const {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it)
    if (it->shown) return it->splash;
  return -1;
}

int32_t FeedbackRoot::ShownLargeStars() const {
  int32_t n = 0;
  for (const auto& star : largeStars)
    if (star && star->Owner().ActiveSelf() && largeRoot->ActiveSelf()) ++n;
  return n;
}

Vec2 FeedbackRoot::LargeMessageOffset() const {
  auto rect = largeRoot->Get<ui::Rect>();
  return rect ? rect->AnchoredPosition() - largeAnchor : Vec2(0);
}

}  // namespace dravik
