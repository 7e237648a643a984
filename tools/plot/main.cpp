// dravik-plot: races each shipped track headless, once with the touch driver's finger and once with a
// rule-based bot, and draws speed and lane against the distance along the track into one PNG per
// track. Top half: speed, 0 to 70 m/s, a grid line every 10 m/s (the design speed, 42 m/s, brighter).
// Bottom half: the lateral offset from the centre line, the road's half width (dark band) and the
// reach beyond it (lighter band); the finger car's target lane is the thin line. Corners are shaded
// blue, boost pads green, unsafe sections red, downhill zones yellow, and the goals white.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/headless_world.h"
#include "simulation/input/race_controls.h"
#include "simulation/input/touch_driver.h"
#include "tools/common/tool_main.h"
#include "tools/generator/kit/picture.h"

namespace dravik {
namespace {

struct Sample {
  float metres = 0, speed = 0, lane = 0, targetLane = 0;
  bool airborne = false;
};

struct Run {
  std::vector<Sample> samples;
  std::optional<float> finish;
};

// One car alone on the track: the local player's with the touch driver's finger, or a bot.
Run Race(HeadlessWorld& world, const std::shared_ptr<const CarTrack>& track, bool finger) {
  auto race = std::make_shared<HeadlessRace>(track);
  auto controls = Object::Create("Controls")->Add<RaceControls>();
  auto car = race->AddCar(finger ? PlayerDetails::Type::LocalPlayer : PlayerDetails::Type::LocalBot, 0,
                          StandardDrivingValues());
  Ref<TouchDriver> driver;
  if (finger) {
    driver = car->Owner().Add<TouchDriver>();
    driver->SetCar(Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(car.Get())));
  }
  race->StartCountdown();
  while (!race->Launched()) world.Frame();
  Run run;
  while (car->CurrentState() != CarLogic::State::Finished && race->RaceTime() < 150) {
    if (driver) world.Touch(*driver);
    world.Frame();
    Vec3 v = car->Velocity();
    run.samples.push_back({car->RelativeSplinePosition() * track->Length(), std::sqrt(v.x * v.x + v.z * v.z),
                           car->LaneOffset(), car->TargetLane(), car->Airborne()});
  }
  if (car->CurrentState() == CarLogic::State::Finished) run.finish = race->RaceTime();
  world.EndRun();
  Object::Destroy(car->OwnerRef());
  Object::Destroy(controls->OwnerRef());
  world.Frame();
  return run;
}

Color Rgb(uint32_t hex, float alpha = 1) {
  Color c = Color::Rgb(hex);
  c.a = alpha;
  return c;
}

// A line of some thickness with soft edges; only the pixels near it are visited.
void Line(Image& image, glm::vec2 a, glm::vec2 b, float width, Color color) {
  float half = width * 0.5f;
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
  int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
  int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
  glm::vec2 ab = b - a;
  float lengthSq = glm::dot(ab, ab);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      glm::vec2 p(x + 0.5f, y + 0.5f);
      float t = lengthSq > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
      float coverage = std::clamp(half + 0.5f - glm::distance(p, a + ab * t), 0.0f, 1.0f);
      if (coverage > 0) kit::Blend(image, x, y, color, coverage);
    }
}

// A rectangle on whole pixel columns and rows.
void Band(Image& image, float x0, float x1, float y0, float y1, Color color) {
  int left = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
  int right = std::min(image.width, static_cast<int>(std::lround(std::max(x0, x1))));
  int bottom = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
  int top = std::min(image.height, static_cast<int>(std::lround(std::max(y0, y1))));
  for (int y = bottom; y < top; ++y)
    for (int x = left; x < right; ++x) kit::Blend(image, x, y, color, 1);
}

Image Draw(const CarTrack& track, const Run& finger, const Run& bot) {
  const int W = 1600, H = 900, M = 30;
  Image image(W, H);
  kit::FillGradient(image, Rgb(0x1b222c), Rgb(0x242d3a));
  float length = track.Length();
  const auto X = [&](float metres) { return M + (W - 2 * M) * metres / length; };
  // Speed: the upper half, 0 to 70 m/s.
  const float speedBottom = H * 0.5f + 20, speedTop = H - M, SPEED_TOP = 70;
  const auto SY = [&](float speed) { return speedBottom + (speedTop - speedBottom) * std::min(speed, SPEED_TOP) / SPEED_TOP; };
  // Lane: the lower half, +-(half width + reach) and a little more.
  float reach = track.Read(0.5f).halfWidth + track.LaneRange();
  const float laneBottom = M, laneTop = H * 0.5f - 20, laneSpan = reach * 1.3f;
  const auto LY = [&](float lane) {
    return laneBottom + (laneTop - laneBottom) * (0.5f + 0.5f * std::clamp(lane / laneSpan, -1.0f, 1.0f));
  };
  for (const auto& f : track.Features()) {
    Color c;
    switch (f.kind) {
      case CarTrack::Feature::Kind::Corner: c = Rgb(0x3a6ea5, 0.35f); break;
      case CarTrack::Feature::Kind::Boost: c = Rgb(0x3fbf5f, 0.6f); break;
      case CarTrack::Feature::Kind::Unsafe: c = Rgb(0xd04040, 0.45f); break;
      case CarTrack::Feature::Kind::Downhill: c = Rgb(0xd8c040, 0.35f); break;
      case CarTrack::Feature::Kind::Goal: c = Rgb(0xffffff, 0.8f); break;
      default: continue;
    }
    float x0 = X(f.splineStart * length), x1 = std::max(X(f.splineEnd * length), x0 + 2);
    Band(image, x0, x1, laneBottom, speedTop, c);
  }
  // Road and reach, drawn along the track (the half width may vary).
  for (int i = 0; i < 400; ++i) {
    float t0 = i / 400.0f, t1 = (i + 1) / 400.0f;
    float half = track.Read(t0).halfWidth;
    Band(image, X(t0 * length), X(t1 * length), LY(-half - track.LaneRange()), LY(half + track.LaneRange()), Rgb(0x3a4556, 0.6f));
    Band(image, X(t0 * length), X(t1 * length), LY(-half), LY(half), Rgb(0x52607a, 0.7f));
  }
  Line(image, {X(0), LY(0)}, {X(length), LY(0)}, 1, Rgb(0x9aa6b8, 0.6f));
  for (int s = 10; s <= 70; s += 10)
    Line(image, {X(0), SY(static_cast<float>(s))}, {X(length), SY(static_cast<float>(s))}, s == 40 ? 1.5f : 1,
         Rgb(0x9aa6b8, s == 40 ? 0.5f : 0.25f));
  Line(image, {X(0), SY(42)}, {X(length), SY(42)}, 1.5f, Rgb(0xffd27a, 0.5f));
  auto series = [&](const Run& run, Color speed, Color lane, bool target) {
    for (size_t i = 1; i < run.samples.size(); ++i) {
      const Sample &a = run.samples[i - 1], &b = run.samples[i];
      if (b.metres < a.metres - 50) continue;  // a respawn jumps back
      Line(image, {X(a.metres), SY(a.speed)}, {X(b.metres), SY(b.speed)}, b.airborne ? 1.5f : 2.5f, speed);
      Line(image, {X(a.metres), LY(a.lane)}, {X(b.metres), LY(b.lane)}, 2.5f, lane);
      if (target) Line(image, {X(a.metres), LY(a.targetLane)}, {X(b.metres), LY(b.targetLane)}, 1, Rgb(0xffffff, 0.7f));
    }
  };
  series(bot, Rgb(0x9a9a9a, 0.8f), Rgb(0x9a9a9a, 0.8f), false);
  series(finger, Rgb(0xff8a3d), Rgb(0x4fd1ff), true);
  return image;
}

}  // namespace
}  // namespace dravik

static int Main(int argc, char** argv) {
  CLI::App app("Races each shipped track headless (the touch driver and a bot) and draws speed and lane along it");
  std::filesystem::path out = "track_plots";
  std::vector<std::string> names = {"track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"};
  app.add_option("--out", out, "folder for the pictures");
  app.add_option("tracks", names, "track names (content/tracks/NAME.track)");
  CLI11_PARSE(app, argc, argv);
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "dravik-plot: cannot make %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  dravik::HeadlessWorld world(7);
  for (const auto& name : names) {
    auto text = dravik::files::Read(std::filesystem::path(DRAVIK_CONTENT_DIR) / "tracks" / (name + ".track"));
    if (!text) {
      std::fprintf(stderr, "dravik-plot: no track %s\n", name.c_str());
      return 1;
    }
    auto track = world.LoadTrack(*text);
    auto bot = dravik::Race(world, track, false);
    auto finger = dravik::Race(world, track, true);
    auto path = out / (name + ".png");
    dravik::kit::WritePng(path, dravik::Draw(*track, finger, bot));
    auto time = [](const dravik::Run& r) { return r.finish ? *r.finish : -1.0f; };
    std::printf("%s: %.0f m, finger %.2f s, bot %.2f s -> %s\n", name.c_str(), track->Length(), time(finger),
                time(bot), path.c_str());
  }
  return 0;
}

int main(int argc, char** argv) { return dravik::tools::RunToolMain("dravik-plot", Main, argc, argv); }
