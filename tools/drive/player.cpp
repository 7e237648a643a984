#include "tools/drive/player.h"

#include "app/off_screen_play.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tools/drive/screen.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "server/local_server.h"
#include "simulation/camera/game_camera.h"
#include "simulation/car/car_logic.h"
#include "toolbox/settings/settings.h"
#include "toolbox/debug/script_hooks.h"

namespace dravik::drive {
namespace {

// A step that did not go as the script says.
class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game quit under the script (backing out of the main menu does that).
class GameQuit : public StepFailed {
 public:
  GameQuit() : StepFailed("the game has quit") {}
};

// Real seconds the game may wait on the network with the clock stopped.
constexpr double NETWORK_PATIENCE = 120;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

Player::Player(StartGame start, ManualClock& c, uint64_t seed, bool rt)
    : startGame(std::move(start)), game(startGame()), clock(c), random(seed), realTime(rt),
      wallStart(std::chrono::steady_clock::now()) {
  PinGraphicsDriver();
}

int Player::Run(const Script& script) {
  exceptionsBefore = CaughtExceptionCount();
  const Command* current = nullptr;
  try {
    Frame();  // the first scene opens
    for (size_t i = 0; i < script.commands.size();) {
      const Command& c = script.commands[i];
      current = &c;
      bool holds = c.verb == Verb::IfPage ? PageShowing(c.word) : c.verb == Verb::IfText ? TextShowing(c.word) : true;
      if (!holds) {
        i = c.afterEnd;
        continue;
      }
      Step(c);
      ++i;
    }
  } catch (const StepFailed& e) {
    if (current)
      std::fprintf(stderr, "%s:%d: %s: %s\n", script.name.c_str(), current->line, current->source.c_str(), e.what());
    else
      std::fprintf(stderr, "%s: before the first line: %s\n", script.name.c_str(), e.what());
    return 1;
  }
  std::printf("%s: all %zu steps passed\n", script.name.c_str(), script.commands.size());
  return 0;
}

void Player::Frame() {
  if (game->GetWorld().QuitRequested()) throw GameQuit();
  // The clock stands still while the game waits on the network, so a slow answer costs no game time;
  // at the wall clock's pace it runs on, as the room's clock does.
  auto stillSince = std::chrono::steady_clock::now();
  while (!realTime && game->Http().InFlight() > 0) {
    game->Http().Poll(0.02);
    if (game->Http().InFlight() == 0) break;
    game->App().RunFrame();
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - stillSince;
    if (waited.count() > NETWORK_PATIENCE) throw StepFailed("an HTTP exchange has been in flight for two minutes");
  }
  clock.Advance(FRAME_SECONDS);
  gameSeconds += FRAME_SECONDS;
  if (realTime) {
    // The game runs no faster than the wall clock; a frame that fell behind (a slow start, a wait on
    // the network) is caught up at once, so the game's time keeps to the room's.
    auto due = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(gameSeconds));
    std::this_thread::sleep_until(due);
  }
  game->App().RunFrame();

  if (CaughtExceptionCount() > exceptionsBefore)
    throw StepFailed("the game caught an exception (see the log above)");
  for (auto& t : ReadScreen(game->Ui()).texts)
    if (StartsWith(t.shown, "NF: ") || StartsWith(t.shown, "NL: "))
      throw StepFailed(fmt::format("a text is missing on screen: \"{}\" at {}", t.shown, PathOf(t.text->Owner())));
}

void Player::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool Player::WaitUntil(const std::function<bool()>& done, double limit) {
  for (double waited = 0; waited < limit; waited += FRAME_SECONDS) {
    if (done()) return true;
    Frame();
  }
  return done();
}

Vec2 Player::Pixels(float x, float y) const {
  Vec2 screen(Input::Get().ScreenSize());
  return {x * screen.x, y * screen.y};
}

void Player::Touch(InputEventKind kind, Vec2 pixels) {
  finger = pixels;
  Input::Get().Feed({.kind = kind, .finger = 0, .position = pixels, .time = clock.Now()});
}

void Player::PressKey(dravik::Key key) {
  Input::Get().Feed({.kind = InputEventKind::KeyDown, .time = clock.Now(), .key = key});
  Frame();
  Input::Get().Feed({.kind = InputEventKind::KeyUp, .time = clock.Now(), .key = key});
  Frame();
}

void Player::Step(const Command& c) {
  switch (c.verb) {
    case Verb::WaitScene:
      if (!WaitUntil([&] {
            Scene* s = game->GetWorld().Scenes().Find(c.word);
            return s && s->IsLoaded();
          }))
        throw StepFailed(fmt::format("scene {} did not open (showing: {})", c.word,
                                     game->GetWorld().Scenes().ActiveName()));
      break;
    case Verb::WaitPage:
      if (!script::GetPageStack()) throw StepFailed("no page system yet");
      if (!WaitUntil([&] { return PageShowing(c.word); })) throw StepFailed(fmt::format("page {} did not open", c.word));
      break;
    case Verb::WaitText:
      if (!WaitUntil([&] { return TextShowing(c.word); })) {
        std::string why = WhyTextHidden(c.word);
        throw StepFailed(why.empty() ? fmt::format("no text {} showed", c.word)
                                     : fmt::format("the text {} shows, but {}", c.word, why));
      }
      break;
    case Verb::WaitSeconds: {
      auto frames = static_cast<int>(std::ceil(c.seconds / FRAME_SECONDS - 1e-9));
      Frames(frames);
      break;
    }
    case Verb::Tap: Tap(c.word); break;
    case Verb::Down:
      if (fingerDown) throw StepFailed("the finger is already down");
      Touch(InputEventKind::FingerDown, Pixels(c.x, c.y));
      fingerDown = true;
      Frame();
      break;
    case Verb::Move:
      if (!fingerDown) throw StepFailed("the finger is not down");
      Touch(InputEventKind::FingerMove, Pixels(c.x, c.y));
      Frame();
      break;
    case Verb::Up:
      if (!fingerDown) throw StepFailed("the finger is not down");
      Touch(InputEventKind::FingerUp, finger);
      fingerDown = false;
      Frame();
      break;
    case Verb::Type:
      Input::Get().Feed({.kind = InputEventKind::Text, .time = clock.Now(), .text = c.word});
      Frame();
      break;
    case Verb::Back: PressKey(Key::Back); break;
    case Verb::Drive: Drive(c.seconds); break;
    case Verb::Quality: Settings::SetQuality(static_cast<Settings::Quality>(c.count), false); break;
    case Verb::Monkey: Monkey(c.count); break;
    case Verb::Faults:
      if (!game->Server()) throw StepFailed("faults need the local server (no --server)");
      faultEvery = c.count;
      if (faultEvery == 0) game->Server()->Faults().Clear();
      break;
    case Verb::Shot: Shot(c.word, c.seconds); break;
    case Verb::Tree: Tree(); break;
    case Verb::Memory: Memory(); break;
    case Verb::Requests: Requests(c.word); break;
    case Verb::Restart: Restart(); break;
    // Run tests their 'if' before the step; an 'end' only closes it.
    case Verb::IfPage:
    case Verb::IfText:
    case Verb::End: break;
  }
}

bool Player::PageShowing(std::string_view ids) const {
  auto pages = script::GetPageStack();
  if (!pages) return false;
  auto open = pages->OpenPages();
  std::string top = open.empty() ? pages->BasePage() : open.back();
  while (!ids.empty()) {
    size_t bar = ids.find('|');
    if (ids.substr(0, bar) == top) return true;
    ids = bar == std::string_view::npos ? std::string_view{} : ids.substr(bar + 1);
  }
  return false;
}

bool Player::TextShowing(const std::string& key) const {
  Vec2 screen(Input::Get().ScreenSize());
  for (auto& t : ReadScreen(game->Ui()).texts)
    if ((t.key == key || t.shown == key) && WhyUnreadable(game->Ui(), t, screen).empty()) return true;
  return false;
}

std::string Player::WhyTextHidden(const std::string& key) const {
  Vec2 screen(Input::Get().ScreenSize());
  for (auto& t : ReadScreen(game->Ui()).texts)
    if (t.key == key || t.shown == key) return WhyUnreadable(game->Ui(), t, screen);
  return {};
}

void Player::Tap(const std::string& name) {
  std::optional<TapTarget> target;
  std::string why;
  Vec2 screen(Input::Get().ScreenSize());
  bool reached = WaitUntil([&] {
    target = FindTapTarget(ReadScreen(game->Ui()), name);
    why = target ? WhyUnusable(game->Ui(), *target, screen) : std::string();
    return target && why.empty();
  });
  if (!target) throw StepFailed(fmt::format("no visible control or text called {}", name));
  Vec2 at = target->rect.Center();
  if (!reached) throw StepFailed(fmt::format("{} can't be used: {}", name, why));
  if (fingerDown) throw StepFailed("the finger is already down");
  Touch(InputEventKind::FingerDown, at);
  Frame();
  Touch(InputEventKind::FingerUp, at);
  Frame();
}

void Player::Monkey(int count) {
  if (fingerDown) throw StepFailed("the finger is already down");
  lastScreen.clear();
  int restarts = 0;
  for (int i = 0; i < count; ++i) {
    // Backing out of the main menu may quit the game: the player starts it again and plays on, so that
    // every action is played.
    try {
      if (game->GetWorld().QuitRequested()) throw GameQuit();
      MaybeInjectFault();
      MonkeyAction();
      CheckDeadEnd();
    } catch (const GameQuit&) {
      // A finger left down on the old game's screen lifts before the new one starts.
      Touch(InputEventKind::FingerUp, finger);
      ++restarts;
      Restart();
      lastScreen.clear();
    }
  }
  std::printf("monkey: %d actions played, the game started again %d times after it quit\n", count, restarts);
  std::fflush(stdout);
}

void Player::MonkeyAction() {
  float kind = random.Value();
  Vec2 from = Pixels(random.Value(), random.Value());
  if (kind < 0.1f) {
    PressKey(Key::Back);
  } else if (kind < 0.6f) {
    Touch(InputEventKind::FingerDown, from);
    Frames(random.Range(1, 4));
    Touch(InputEventKind::FingerUp, from);
    Frame();
  } else {
    Vec2 to = Pixels(random.Value(), random.Value());
    int steps = random.Range(3, 12);
    Touch(InputEventKind::FingerDown, from);
    Frame();
    for (int s = 1; s <= steps; ++s) {
      Touch(InputEventKind::FingerMove, from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
      Frame();
    }
    Touch(InputEventKind::FingerUp, to);
    Frame();
  }
  Frames(random.Range(1, 20));
}

void Player::CheckDeadEnd() {
  std::string screen = game->GetWorld().Scenes().ActiveName();
  if (auto stack = script::GetPageStack()) {
    screen += " [" + stack->BasePage() + "]";
    for (auto& page : stack->OpenPages()) screen += " > " + page;
  }
  double now = clock.Now();
  // A race under way leaves on its own, at its finish, even while it shows no control: its steering and
  // its tap to start take touches anywhere.
  if (auto race = script::GetRaceDriver(); race && !race->RaceFinished()) {
    lastScreen = screen;
    lastScreenSince = now;
    return;
  }
  if (screen != lastScreen) {
    lastScreen = screen;
    lastScreenSince = now;
    return;
  }
  auto view = ReadScreen(game->Ui());
  std::string takenBy;
  for (auto& control : view.controls)
    if (TouchReaches(game->Ui(), {control.object, control.rect}, control.rect.Center(), takenBy)) {
      lastScreenSince = now;
      return;
    }
  if (now - lastScreenSince > DEAD_END_SECONDS)
    throw StepFailed(fmt::format("a dead end: {} has shown no control a touch reaches for {:.0f} s{}", screen,
                                 now - lastScreenSince, takenBy.empty() ? "" : " (touches go to " + takenBy + ")"));
}

void Player::MaybeInjectFault() {
  if (faultEvery <= 0 || !game->Server() || random.Range(0, faultEvery) != 0) return;
  using Kind = server::Fault::Kind;
  server::Fault fault;
  switch (random.Range(0, 5)) {
    case 0: fault.kind = Kind::DropBeforeCall; break;
    case 1: fault.kind = Kind::DropAfterCall; break;
    case 2: fault.kind = Kind::HttpStatus; fault.code = random.Chance(0.5f) ? 500 : 503; break;
    case 3: fault.kind = Kind::HttpStatus; fault.code = 502; break;
    default: fault.kind = Kind::Delay; fault.delaySeconds = random.Range(0.2f, 1.5f); break;
  }
  // One armed fault at a time, for whichever call comes next.
  auto& plan = game->Server()->Faults();
  plan.Clear();
  plan.Add(fault);
}

void Player::Drive(double seconds) {
  if (!script::GetRaceDriver()) throw StepFailed("no race yet");
  if (!WaitUntil([] {
        auto race = script::GetRaceDriver();
        return race && race->RaceStarted();
      }))
    throw StepFailed("the race did not start");
  // A race may run for many minutes; a quarter of an hour of game time is the limit.
  double limit = seconds > 0 ? seconds : 15 * 60;
  bool finished = WaitUntil(
      [&] {
        auto race = script::GetRaceDriver();
        if (!race) throw StepFailed("the race went away before its finish");
        if (race->RaceFinished()) return true;
        auto want = race->Finger();
        if (want) {
          Vec2 at = Pixels(Clamp01(want->x), Clamp01(want->y));
          Touch(fingerDown ? InputEventKind::FingerMove : InputEventKind::FingerDown, at);
          fingerDown = true;
        } else if (fingerDown) {
          Touch(InputEventKind::FingerUp, finger);
          fingerDown = false;
        }
        return false;
      },
      limit);
  if (seconds > 0 && !finished) {
    // The finger lifts with the next frame, so a shot now still shows the race as it was driven.
    if (fingerDown) Touch(InputEventKind::FingerUp, finger);
    fingerDown = false;
    return;
  }
  if (fingerDown) {
    Touch(InputEventKind::FingerUp, finger);
    fingerDown = false;
    Frame();
  }
  if (!finished) throw StepFailed("the race did not finish in a quarter of an hour");
}

void Player::Shot(const std::string& file, double above) {
  std::filesystem::path path(file);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  Image picture;
  if (above > 0) {
    auto rig = GameCamera::HasInstance() ? GameCamera::Instance() : nullptr;
    Ref<CarLogic> car = rig ? rig->FollowedCar() : Ref<CarLogic>();
    Ref<Camera> camera = rig ? rig->SceneCamera() : Ref<Camera>();
    if (!car || !camera) throw StepFailed("a shot from above needs a race whose camera follows a car");
    // Only this picture is seen from there: the camera's pose and reach go back before the next frame.
    auto holder = camera->OwnerRef();
    Vec3 position = holder->Position();
    Quat rotation = holder->Rotation();
    float farClip = camera->farClip;
    Vec3 heading = car->Owner().Rotation() * axis::RIGHT;
    heading.y = 0;
    if (SqrMagnitude(heading) < 1e-6f) heading = axis::FORWARD;
    holder->SetPositionAndRotation(car->Position() + axis::UP * static_cast<float>(above),
                                   LookRotation(-axis::UP, Normalize(heading)));
    camera->farClip = std::max(farClip, static_cast<float>(above) * 2);
    game->App().RenderFrame();
    picture = game->App().GetRenderer().Capture();  // before the pose goes back: it may draw again
    holder->SetPositionAndRotation(position, rotation);
    camera->farClip = farClip;
  } else {
    game->App().RenderFrame();
    picture = game->App().GetRenderer().Capture();
  }
  if (!WritePng(path, picture)) throw StepFailed(fmt::format("can't write {}", file));
  std::printf("shot %s\n", file.c_str());
  std::fflush(stdout);  // a runner beside the game may wait for it
}

// As a player quitting and starting again: the whole game goes, with its window and its local server,
// and comes back on the same data folder and options. The clock runs on.
void Player::Restart() {
  if (fingerDown) throw StepFailed("the finger is still down");
  game.reset();
  try {
    game = startGame();
  } catch (const HostError& e) {
    throw StepFailed(fmt::format("the game did not start again: {}", e.what()));
  }
  Frame();  // the first scene opens
}

void Player::Tree() {
  std::string pages = "none";
  if (auto stack = script::GetPageStack()) {
    auto open = stack->OpenPages();
    if (auto base = stack->BasePage(); !base.empty()) open.insert(open.begin(), "[" + base + "]");
    pages = open.empty() ? std::string("empty") : fmt::format("{}", fmt::join(open, " > "));
  }
  std::printf("scene: %s\npages: %s\n", game->GetWorld().Scenes().ActiveName().c_str(), pages.c_str());
  for (auto& line : DescribeScreen(ReadScreen(game->Ui()), Vec2(Input::Get().ScreenSize())))
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Player::Requests(const std::string& prefix) {
  if (!game->Server()) throw StepFailed("requests need the local server (no --server)");
  for (auto& r : game->Server()->Seen())
    if (r.path.starts_with(prefix))
      std::printf("request: %s %s %d%s%s\n", r.method.c_str(), r.path.c_str(), r.status,
                  r.query.empty() || r.query.starts_with('?') ? " " : " ?", r.query.c_str());
  std::fflush(stdout);
}

void Player::Memory() {
  // In use means the chunks of every arena and the blocks that have pages of their own (4 MB and more):
  // without the latter, a big block that moves from one kind to the other swings the figure by its size.
  struct mallinfo2 heap = mallinfo2();
  size_t inUse = heap.uordblks + heap.hblkhd;
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  double mb = 1024.0 * 1024.0;
  std::printf("memory: heap %.1f MB in use, resident %.1f MB\n", static_cast<double>(inUse) / mb,
              static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / mb);
  // What a scene that is unloaded should give back; any of these growing race after race is a leak.
  std::printf("live: objects %zu (%zu with their components), meshes %zu (%zu on the device), textures %zu, materials %zu\n",
              LiveCounted<Object>::LiveCount(), LiveCounted<Handled>::LiveCount(), Mesh::LiveCount(),
              Renderer::Exists() ? Renderer::Get().DeviceMeshCount() : size_t{0}, Texture::LiveCount(),
              Material::LiveCount());
  std::fflush(stdout);
}

}  // namespace dravik::drive
