// The race, off screen on the real clocks, for a returning player on the main menu.
//   load:  race_load_ms, from the request of a four-car race to the cars standing on the grid ready
//          to start, less the two fades of the scene change.
//   frame: a four-car race at 540x960, driven by the touch driver: frames per second at the low and at
//          the high graphics detail, the peak resident memory and the game's own work per frame
//          (everything but drawing).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/game_host.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "race/session/game_session.h"
#include "race/session/session_manager.h"
#include "toolbox/debug/script_hooks.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "tools/bench/bench.h"

namespace dravik::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double GIVE_UP_SECONDS = 60;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool MenuUsable(GameHost& game) {
  return game.GetWorld().Scenes().ActiveName() == SessionHelpers::MAIN_MENU_SCENE && MainTabs::Initialized() &&
         !FullScreenFader::IsTransitioning() && MainTabs::ActivePage();
}

void AcceptConsent(GameHost& game) {
  auto& scenes = game.GetWorld().Scenes();
  std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
  for (auto* scene : scenes.Loaded())
    for (auto& r : scene->RootObjects()) roots.push_back(r);
  for (auto& root : roots)
    if (auto accept = root->FindDeep("ConsentAccept", false); accept && accept->ActiveInHierarchy())
      if (auto button = accept->Get<ui::Button>()) return button->Press();
}

template <class F>
bool RunUntil(GameHost& game, F done) {
  auto start = Clock::now();
  while (!done()) {
    AcceptConsent(game);
    if (Since(start) > GIVE_UP_SECONDS * 1000 || !game.App().RunFrame()) return false;
  }
  return true;
}

bool OnGrid() {
  return GameSession::HasInstance() && GameSession::Instance()->SessionState() == GameSession::State::WaitToStart &&
         !FullScreenFader::IsTransitioning();
}

// Asks for a league race on the track against the free slots' opponents.
void RequestRace(const std::string& track) {
  RoomMatch match;
  match.levelName = track;
  SessionManager::Instance()->InitializeLeagueSession({1, 2, 3, 4}, match, {}, 0, {}, {}, [](bool) {});
}

long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::filesystem::path DataFolder(const char* name) {
  auto data = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  return data;
}

void Load(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto data = DataFolder("dravik_bench_load_");
  {
    LaunchOptions options;
    options.dataDir = data;
    options.account = AccountKind::Veteran;
    GameHost game(options);
    game.OpenFirstScene();
    if (!RunUntil(game, [&] { return MenuUsable(game); })) {
      r.Figure("race_load_ms", -1, "ms");
    } else {
      auto start = Clock::now();
      RequestRace("track_Desert");
      bool ok = RunUntil(game, OnGrid);
      double fades = 2 * 1000.0 * SessionManager::FADE_SPEED;
      r.Figure("race_load_ms", ok ? std::max(0.0, Since(start) - fades) : -1, "ms");
    }
  }
  std::filesystem::remove_all(data);
}

// Frames per second over `seconds` of racing, drawing each frame; the game's work is timed apart.
struct FrameFigures {
  double fps = 0, cpuMs = 0;
};

FrameFigures Race(GameHost& game, double seconds) {
  auto& input = Input::Get();
  bool down = false;
  Vec2 at(0);
  int frames = 0;
  double cpu = 0;
  auto start = Clock::now();
  while (Since(start) < seconds * 1000) {
    if (auto driver = script::GetRaceDriver()) {
      if (auto want = driver->Finger()) {
        at = *want * Vec2(input.ScreenSize());
        input.Feed({.kind = down ? InputEventKind::FingerMove : InputEventKind::FingerDown, .position = at, .time = Time::Realtime()});
        down = true;
      } else if (down) {
        input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = Time::Realtime()});
        down = false;
      }
    }
    auto before = Clock::now();
    if (!game.App().RunFrame()) break;
    cpu += Since(before);
    game.App().RenderFrame();
    ++frames;
  }
  double spent = Since(start) / 1000;
  return {spent > 0 ? frames / spent : 0, frames > 0 ? cpu / frames : 0};
}

void Frame(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto data = DataFolder("dravik_bench_frame_");
  {
    LaunchOptions options;
    options.dataDir = data;
    options.account = AccountKind::Veteran;
    options.windowSize = {540, 960};
    GameHost game(options, {.drawOnDemand = true});
    game.OpenFirstScene();
    bool ok = RunUntil(game, [&] { return MenuUsable(game); });
    if (ok) {
      RequestRace("track_Desert");
      ok = RunUntil(game, OnGrid);
    }
    if (ok) {
      GameSession::Instance()->StartCountdown(Time::Now());
      ok = RunUntil(game, [] {
        return GameSession::HasInstance() && GameSession::Instance()->SessionState() == GameSession::State::Race;
      });
    }
    if (!ok) {
      r.Figure("fps_low", -1, "fps");
      return;
    }
    if (GraphicsDetailManager::HasInstance()) GraphicsDetailManager::Instance()->SetQuality(Settings::Quality::Low);
    auto low = Race(game, 5);
    if (GraphicsDetailManager::HasInstance()) GraphicsDetailManager::Instance()->SetQuality(Settings::Quality::High);
    auto high = Race(game, 5);
    r.Figure("fps_low", low.fps, "fps");
    r.Figure("fps_high", high.fps, "fps");
    r.Figure("frame_cpu_ms", std::max(low.cpuMs, high.cpuMs), "ms");
    r.Figure("peak_rss_mb", static_cast<double>(PeakRssKb()) / 1024, "MB");
  }
  std::filesystem::remove_all(data);
}

const Registration load("load", Load);
const Registration frame("frame", Frame);

}  // namespace
}  // namespace dravik::bench
