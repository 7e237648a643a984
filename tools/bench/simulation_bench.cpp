// Simulation: four bots race a whole generated track (and a flat circuit) with no drawing; how many
// times faster than real time the race runs.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include <time.h>

#include "engine/core/files.h"
#include "engine/core/object.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/headless_world.h"
#include "tools/bench/bench.h"

// Every allocation through operator new in this program is counted, so that the bench can show what
// a steady step of the race costs in allocations.
namespace {
std::atomic<long long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace dravik::bench {
namespace {

// Seconds of processor time this thread has used: unlike the wall clock, it does not count the time
// other programs on a busy machine take the processor away.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RaceFigures {
  double realtime = 0, cpuRealtime = 0, raceSeconds = 0, stepMicros = 0, allocationsPerStep = 0;
  int finished = 0;
};

double lastAllocationsPerStep = 0;

RaceFigures RunRace(bool generated) {
  lastAllocationsPerStep = 0;
  HeadlessWorld world(7);
  // The desert track from the sample content, with its jumps, pads and crests; a plain circuit when
  // the content cannot be read.
  std::shared_ptr<const CarTrack> track;
  std::optional<std::string> text;
  if (generated) text = files::Read(std::filesystem::path(DRAVIK_CONTENT_DIR) / "tracks" / "track_Desert.track");
  if (text) track = world.LoadTrack(*text);
  if (!track) {
    auto circuit = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{
        {200, 0}, {120, 90}, {300, 0}, {100, -90}, {350, 0}, {90, 60}, {150, 0}, {110, -70}, {400, 0}, {80, 45}, {200, 0}});
    circuit->BuildGround();
    track = circuit;
  }
  auto race = std::make_shared<HeadlessRace>(track);
  for (int slot = 0; slot < 4; ++slot) race->AddCar(PlayerDetails::Type::LocalBot, slot, StandardDrivingValues());
  race->StartCountdown();

  const double STEP = HeadlessWorld::STEP;
  int steps = 0;
  auto begin = std::chrono::steady_clock::now();
  double cpuBegin = ThreadSeconds();
  // Allocations are counted over the middle of the race, once every car runs.
  long long allocationsAtStart = 0;
  int countedSteps = 0;
  while (!race->AllFinished() && race->RaceTime() < 180) {
    world.Frame();
    ++steps;
    float t = race->RaceTime();
    if (t >= 10 && allocationsAtStart == 0) allocationsAtStart = allocationCount.load();
    if (t >= 10 && t < 30) ++countedSteps;
    if (t >= 30 && countedSteps > 0 && allocationsAtStart > 0) {
      double per = static_cast<double>(allocationCount.load() - allocationsAtStart) / countedSteps;
      allocationsAtStart = -1;
      lastAllocationsPerStep = per;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double cpu = ThreadSeconds() - cpuBegin;
  double simulated = steps * STEP;
  return {simulated / wall, simulated / cpu, race->RaceTime(), wall / steps * 1e6, lastAllocationsPerStep,
          race->FinishedCount()};
}

void Run(Recorder& r) {
  // The best of five races each, so that a busy machine does not hide what the code costs.
  auto best = [](bool generated) {
    RaceFigures top;
    for (int i = 0; i < 5; ++i) {
      RaceFigures f = RunRace(generated);
      if (f.realtime > top.realtime) top = f;
    }
    return top;
  };
  RaceFigures desert = best(true), circuit = best(false);
  r.Figure("simulation_x_realtime", desert.realtime, "x");
  r.Figure("simulation.cpu_x_realtime", desert.cpuRealtime, "x");
  r.Figure("simulation.race_seconds", desert.raceSeconds, "s");
  r.Figure("simulation.finished", desert.finished, "cars");
  r.Figure("simulation.step", desert.stepMicros, "us");
  r.Figure("simulation.allocations_per_step", desert.allocationsPerStep, "allocations");
  // A flat circuit with one ground mesh of a few triangles: the cost of the cars alone.
  r.Figure("simulation.flat_circuit_x_realtime", circuit.realtime, "x");
  r.Figure("simulation.flat_circuit_step", circuit.stepMicros, "us");
}

const Registration REGISTRATION("simulation", Run);

}  // namespace
}  // namespace dravik::bench
