// A world with physics and a flat track, where cars race on the virtual clock.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "simulation/car/car_view.h"
#include "simulation/car/headless_race.h"
#include "support/world_fixture.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik::testing {

// A car view that shows nothing; tests override the few calls they watch.
class QuietCarView : public Component, public CarView {
 public:
  void SetUpdateData(const VisualizationPacket&) override {}
  void OnLand(float) override {}
  void ResetVisualization() override {}
  int WheelCount() const override { return 4; }
  Ref<Object> RigTransform() const override { return {}; }
  std::vector<Vec3> ColliderPoints() const override { return {}; }
};

class CarTest : public WorldTest {
 protected:
  CarTest() : physics(world) { ConfigureCarLayerCollisions(); }

  void MakeTrack(const std::vector<SimpleTrack::Piece>& pieces, Vec3 direction = axis::FORWARD) {
    auto t = std::make_shared<SimpleTrack>(pieces, Vec3(0), direction);
    t->BuildGround();
    track = t;
    race = std::make_shared<HeadlessRace>(track);
  }
  Ref<CarLogic> Add(PlayerDetails::Type type, int slot) { return race->AddCar(type, slot, values); }
  // Runs the countdown and launches the cars.
  void Launch(double frame = 1.0 / 45) {
    race->StartCountdown();
    while (!race->Launched()) Step(1, frame);
  }
  static float FlatSpeed(const Ref<CarLogic>& car) {
    Vec3 v = car->Velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }

  PhysicsWorld physics;
  DataBaseGameplayValues values = StandardDrivingValues();
  std::shared_ptr<SimpleTrack> track;
  std::shared_ptr<HeadlessRace> race;
};

// The steering switches stored in a fresh preferences file, in use while this lives; the cars and the
// camera read them at set-up.
class StoredSteeringSwitches {
 public:
  explicit StoredSteeringSwitches(float joystick, std::optional<float> drag = std::nullopt) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    prefs = std::make_unique<Preferences>(dir / "prefs.json");
    UsePreferences(prefs.get());
    Reload();
    if (joystick != 0) DebugValues::Get().joystickSensitivity.SetValue(joystick);
    if (drag) DebugValues::Get().dragSensitivity.SetValue(*drag);
  }
  ~StoredSteeringSwitches() {
    UsePreferences(nullptr);
    Reload();
    std::filesystem::remove_all(dir);
  }

 private:
  static void Reload() {
    DebugValues::Get().joystickSensitivity.Reload();
    DebugValues::Get().dragSensitivity.Reload();
  }
  // One folder per process: ctest runs the tests that use this side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dravik_steering_switches_" + std::to_string(::getpid()));
  std::unique_ptr<Preferences> prefs;
};

}  // namespace dravik::testing
