// The race, off screen on the real clocks, for a returning player on the main menu.
//   load:  race_load_ms, from the request of a four-car race to the cars standing on the grid ready
//          to start, less the time the screen spent fading to black and back, as measured.
//   frame: a four-car race at 540x960, driven by the touch driver: frames per second at the low and at
//          the high graphics quality (each chosen before its race loads), the peak resident memory
//          and the game's own work per frame (everything but drawing).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <time.h>
#include <unistd.h>

#include "app/game_host.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "race/session/game_session.h"
#include "race/session/session_manager.h"
#include "toolbox/debug/script_hooks.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "toolbox/settings/settings.h"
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

// Sums the time the fader spends fading, to black and back, while it is listened to.
class FadeTimer {
 public:
  FadeTimer() {
    id = FullScreenFader::onFadePhase.Add([this](FadePhase phase) {
      bool fading = phase == FadePhase::ToBlack || phase == FadePhase::FromBlack;
      if (fading && !since) since = Clock::now();
      if (!fading && since) Close();
    });
  }
  ~FadeTimer() { FullScreenFader::onFadePhase.Remove(id); }
  double Ms() {
    if (since) Close();
    return ms;
  }

 private:
  void Close() {
    ms += Since(*since);
    since.reset();
  }
  Event<FadePhase>::Id id{};
  std::optional<Clock::time_point> since;
  double ms = 0;
};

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
      FadeTimer fades;
      auto start = Clock::now();
      RequestRace("track_Desert");
      bool ok = RunUntil(game, OnGrid);
      double spent = Since(start);
      r.Figure("race_load_ms", ok ? std::max(0.0, spent - fades.Ms()) : -1, "ms");
    }
  }
  std::filesystem::remove_all(data);
}

// Frames per second over `seconds` of racing, drawing each frame; the game's work is timed apart.
struct FrameFigures {
  double fps = 0, cpuMs = 0, drawMs = 0, drawCalls = 0, triangles = 0;
  double mainThreadMs = 0, processMs = 0;  // processor time a frame: the game's thread, all threads
};

double CpuClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

FrameFigures Race(GameHost& game, double seconds) {
  auto& input = Input::Get();
  bool down = false;
  Vec2 at(0);
  int frames = 0;
  double cpu = 0, draw = 0, calls = 0, triangles = 0;
  double threadStart = CpuClockMs(CLOCK_THREAD_CPUTIME_ID), processStart = CpuClockMs(CLOCK_PROCESS_CPUTIME_ID);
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
    auto drawing = Clock::now();
    game.App().RenderFrame();
    draw += Since(drawing);
    if (Renderer::Exists()) {
      calls += Renderer::Get().Stats().drawCalls;
      triangles += Renderer::Get().Stats().triangles;
    }
    ++frames;
  }
  double spent = Since(start) / 1000;
  if (frames == 0) return {};
  return {frames / spent, cpu / frames, draw / frames, calls / frames, triangles / frames,
          (CpuClockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / frames,
          (CpuClockMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / frames};
}

// One race at a quality tier, chosen on the menu before the race loads, as a player does: the track
// scene dresses itself for the tier as it loads.
std::optional<FrameFigures> RaceAtQuality(Settings::Quality quality, double seconds) {
  auto data = DataFolder("dravik_bench_frame_");
  std::optional<FrameFigures> figures;
  {
    LaunchOptions options;
    options.dataDir = data;
    options.account = AccountKind::Veteran;
    options.windowSize = {540, 960};
    GameHost game(options, {.drawOnDemand = true});
    game.OpenFirstScene();
    bool ok = RunUntil(game, [&] { return MenuUsable(game); });
    if (ok) {
      Settings::SetQuality(quality, false);
      RequestRace("track_Desert");
      ok = RunUntil(game, OnGrid);
    }
    if (ok) {
      GameSession::Instance()->StartCountdown(Time::Now());
      ok = RunUntil(game, [] {
        return GameSession::HasInstance() && GameSession::Instance()->SessionState() == GameSession::State::Race;
      });
    }
    if (ok) figures = Race(game, seconds);
  }
  std::filesystem::remove_all(data);
  return figures;
}

void Frame(Recorder& r) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto low = RaceAtQuality(Settings::Quality::Low, 5);
  auto high = low ? RaceAtQuality(Settings::Quality::High, 5) : std::nullopt;
  if (!low || !high) {
    r.Figure("fps_low", -1, "fps");
    return;
  }
  r.Figure("fps_low", low->fps, "fps");
  r.Figure("fps_high", high->fps, "fps");
  r.Figure("frame_cpu_ms", std::max(low->cpuMs, high->cpuMs), "ms");
  // What the drawing costs, to tell the game's share from the graphics driver's.
  r.Figure("frame_draw_ms_low", low->drawMs, "ms");
  r.Figure("frame_draw_ms_high", high->drawMs, "ms");
  // Processor time a frame, which other work on the machine does not stretch: on an idle machine
  // with 8 cores a frame takes about max(game thread, all threads / 8).
  r.Figure("main_thread_cpu_ms_low", low->mainThreadMs, "ms");
  r.Figure("main_thread_cpu_ms_high", high->mainThreadMs, "ms");
  r.Figure("process_cpu_ms_low", low->processMs, "ms");
  r.Figure("process_cpu_ms_high", high->processMs, "ms");
  r.Figure("draw_calls_low", low->drawCalls, "calls");
  r.Figure("draw_calls_high", high->drawCalls, "calls");
  r.Figure("triangles_low", low->triangles, "triangles");
  r.Figure("triangles_high", high->triangles, "triangles");
  r.Figure("peak_rss_mb", static_cast<double>(PeakRssKb()) / 1024, "MB");
}

const Registration load("load", Load);
const Registration frame("frame", Frame);

}  // namespace
}  // namespace dravik::bench
