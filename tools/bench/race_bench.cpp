// The race, off screen on the real clocks, for a returning player on the main menu.
//   load:  race_load_ms, from the request of a four-car race to the cars standing on the grid ready
//          to start, less the time the screen spent fading to black and back, as measured.
//   frame: a four-car race at 540x960, driven by the touch driver: frames per second at the low and at
//          the high graphics quality (each chosen before its race loads), the peak resident memory
//          and the game's own work per frame (everything but drawing).
// DRAVIK_BENCH_FRAMES=N races N frames at each tier instead of five seconds, for counts that the
// machine's load does not change: under valgrind --tool=callgrind --instr-atstart=no only the race
// frames are counted. DRAVIK_BENCH_SHOTS=DIR writes every 15th of the first 60 race frames of each
// tier there (frame_low_15.png ... frame_high_60.png), to see what was measured.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <malloc.h>
#include <time.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define DRAVIK_CALLGRIND 1
#endif

#include "app/game_host.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/camera.h"
#include "race/session/game_session.h"
#include "race/session/session_manager.h"
#include "toolbox/debug/script_hooks.h"
#include "toolbox/fade/full_screen_fader.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "toolbox/settings/settings.h"
#include "tools/bench/bench.h"
#include "app/off_screen_play.h"
#include "tools/bench/game_checks.h"

namespace dravik::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double GIVE_UP_SECONDS = 60;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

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

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}
long PeakRssKb() { return StatusKb("VmHWM:"); }

// With DRAVIK_BENCH_BREAKDOWN set, the memory in use at a stage, on standard error.
void PrintMemory(const char* stage) {
  if (!std::getenv("DRAVIK_BENCH_BREAKDOWN")) return;
  struct mallinfo2 heap = mallinfo2();
  std::cerr << stage << ": rss " << StatusKb("VmRSS:") / 1024 << " MB (anonymous " << StatusKb("RssAnon:") / 1024
            << ", files " << StatusKb("RssFile:") / 1024 << "), peak " << PeakRssKb() / 1024
            << " MB, allocated " << (heap.uordblks + heap.hblkhd) / (1024 * 1024) << " MB, held by the allocator "
            << (heap.arena + heap.hblkhd) / (1024 * 1024) << " MB\n";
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
    if (since) ms += Since(*since);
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

void CountInstructions(bool on) {
#ifdef DRAVIK_CALLGRIND
  if (on)
    CALLGRIND_START_INSTRUMENTATION;
  else
    CALLGRIND_STOP_INSTRUMENTATION;
#else
  (void)on;
#endif
}

int FixedFrames() {
  const char* text = std::getenv("DRAVIK_BENCH_FRAMES");
  return text ? std::max(std::atoi(text), 0) : 0;
}

// With DRAVIK_BENCH_BREAKDOWN set: what the last frame's visible renderers hand in, by mesh name, on
// standard error: renderers, triangles at the level of detail the main camera sees, and of those the
// ones that cast shadows (drawn again in the shadow pass), to see where the frame's work comes from.
void PrintBreakdown() {
  if (!std::getenv("DRAVIK_BENCH_BREAKDOWN")) return;
  struct Row {
    long renderers = 0, triangles = 0, casting = 0;
  };
  std::map<std::string, Row> byMesh;
  Ref<Camera> camera = Camera::Main();
  Vec3 eye = camera ? camera->Owner().Position() : Vec3(0);
  auto trianglesOf = [](const Mesh* mesh) { return mesh ? static_cast<long>(mesh->indices.size() / 3) : 0L; };
  for (auto& r : RenderComponent::All()) {
    const RenderComponent* rc = r.Get();
    if (!rc || !rc->IsVisible()) continue;
    long triangles = 0;
    std::string name;
    if (auto* m = dynamic_cast<const MeshRenderer*>(rc); m && m->mesh) {
      triangles = trianglesOf(m->MeshSeenFrom(eye));
      name = m->mesh->Name();
    } else if (auto* i = dynamic_cast<const InstancedMeshRenderer*>(rc); i && i->mesh) {
      // As the renderer picks: by the middle of each instance's box, with the quality's bias.
      const Mat4& parent = i->Owner().LocalToWorld();
      Vec4 middle(i->mesh->LocalBounds().center, 1);
      float limit = i->farFrom * RenderComponent::LodBias();
      for (auto& pose : i->instances) {
        bool far = i->farMesh && i->farMesh != i->mesh && glm::distance(eye, Vec3(parent * pose * middle)) >= limit;
        triangles += trianglesOf(far ? i->farMesh.get() : i->mesh.get());
      }
      name = i->mesh->Name() + " (instanced)";
    } else if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(rc); s && s->mesh) {
      triangles = trianglesOf(s->MeshSeenFrom(eye));
      name = s->mesh->Name() + " (skinned)";
    } else {
      name = "(" + rc->Owner().Name() + ")";
    }
    auto& row = byMesh[name];
    ++row.renderers;
    row.triangles += triangles;
    if (rc->castShadows) row.casting += triangles;
  }
  std::vector<std::pair<std::string, Row>> rows(byMesh.begin(), byMesh.end());
  std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second.triangles > b.second.triangles; });
  std::cerr << "renderers\ttriangles\tcasting\tmesh\n";
  for (auto& [name, row] : rows) std::cerr << row.renderers << "\t" << row.triangles << "\t" << row.casting << "\t" << name << "\n";
}

// With DRAVIK_BENCH_BREAKDOWN set: the memory of the meshes that renderers hold, each counted once.
void PrintMeshMemory() {
  if (!std::getenv("DRAVIK_BENCH_BREAKDOWN")) return;
  std::set<const Mesh*> seen;
  std::map<std::string, size_t> byName;
  size_t total = 0;
  for (auto& r : RenderComponent::All()) {
    const Mesh* mesh = nullptr;
    if (auto* m = dynamic_cast<const MeshRenderer*>(r.Get())) mesh = m->mesh.get();
    if (auto* i = dynamic_cast<const InstancedMeshRenderer*>(r.Get())) mesh = i->mesh.get();
    if (!mesh || !seen.insert(mesh).second) continue;
    size_t bytes = mesh->positions.size() * sizeof(Vec3) + mesh->normals.size() * sizeof(Vec3) +
                   mesh->uv.size() * sizeof(Vec2) + mesh->uv2.size() * sizeof(Vec2) + mesh->colors.size() * sizeof(Color) +
                   mesh->tangents.size() * sizeof(Vec4) + mesh->indices.size() * 4;
    byName[mesh->Name()] += bytes;
    total += bytes;
  }
  std::cerr << "meshes: " << total / (1024 * 1024) << " MB in " << seen.size() << " meshes\n";
  for (auto& [name, bytes] : byName)
    if (bytes > 512 * 1024) std::cerr << "  " << name << ": " << bytes / 1024 << " KB\n";
}

FrameFigures Race(GameHost& game, double seconds, const char* tier) {
  auto& input = Input::Get();
  int fixedFrames = FixedFrames();
  // With DRAVIK_BENCH_NO_GRADING set the weather's colour grading is held off, which leaves the picture
  // unchanged by the post pass, so the renderer skips it: a run with and one without tell its cost.
  bool noGrading = std::getenv("DRAVIK_BENCH_NO_GRADING") != nullptr;
  bool down = false;
  Vec2 at(0);
  int frames = 0;
  double cpu = 0, draw = 0, calls = 0, triangles = 0;
  double threadStart = CpuClockMs(CLOCK_THREAD_CPUTIME_ID), processStart = CpuClockMs(CLOCK_PROCESS_CPUTIME_ID);
  // Frames as fast as they come: the host's frame-rate wait would cap the rate at the display's and
  // count its sleep as the game's work.
  FramerateManager::PlugHost(60, {});
  game.App().SetTargetFrameRate(0);
  auto start = Clock::now();
  PrintMeshMemory();
  CountInstructions(true);
  while (fixedFrames > 0 ? frames < fixedFrames : Since(start) < seconds * 1000) {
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
    if (noGrading) ShaderGlobals::SetFloat("_ColorLutOpacity", 0);
    auto drawing = Clock::now();
    game.App().RenderFrame();
    draw += Since(drawing);
    if (Renderer::Exists()) {
      calls += Renderer::Get().Stats().drawCalls;
      triangles += Renderer::Get().Stats().triangles;
    }
    ++frames;
    if (const char* shots = std::getenv("DRAVIK_BENCH_SHOTS"); shots && frames % 15 == 0 && frames <= 60)
      WritePng(std::filesystem::path(shots) / (std::string("frame_") + tier + "_" + std::to_string(frames) + ".png"), Renderer::Get().Capture());
    if (frames == 1 || frames == 10) PrintMemory(frames == 1 ? "first race frame" : "tenth race frame");
  }
  CountInstructions(false);
  PrintBreakdown();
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
    PrintMemory("menu");
    if (ok) {
      Settings::SetQuality(quality, false);
      RequestRace("track_Desert");
      ok = RunUntil(game, OnGrid);
    }
    PrintMemory("grid");
    if (ok) {
      GameSession::Instance()->StartCountdown(Time::Now());
      ok = RunUntil(game, [] {
        return GameSession::HasInstance() && GameSession::Instance()->SessionState() == GameSession::State::Race;
      });
    }
    if (ok) figures = Race(game, seconds, quality == Settings::Quality::Low ? "low" : "high");
    PrintMemory("raced");
  }
  PrintMemory("closed");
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

const Registration LOAD("load", Load);
const Registration FRAME("frame", Frame);

}  // namespace
}  // namespace dravik::bench
