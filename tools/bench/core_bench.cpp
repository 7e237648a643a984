// The engine core: object creation and destruction, component steps, task resumption.
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "tools/bench/bench.h"

namespace dravik::bench {
namespace {

class Ticker : public Component {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

void Run(Recorder& r) {
  ManualClock clock;
  World world({.realClock = &clock, .wallClock = &clock});
  world.Scenes().Register("Bench", [](Scene&) {});
  world.Scenes().LoadNow("Bench");

  r.TimeEach("core.objects.create_destroy_100", 200, [] {
    // One repetition covers building the tree, destroying it and a world frame, so the figure is
    // for all 100 children together.
    auto root = Object::Create("Root");
    for (int i = 0; i < 100; ++i) Object::Create("Child", root)->Add<Ticker>();
    Object::Destroy(root);
    World::Get().Frame();
  });

  auto root = Object::Create("Root");
  for (int i = 0; i < 1000; ++i) Object::Create("Child", root)->Add<Ticker>();
  auto host = root->Add<Ticker>();
  for (int i = 0; i < 1000; ++i) {
    // The lambda is gone after each pass while its task lives on, so it must capture nothing.
    auto body = []() -> Task {
      while (true) co_await NextFrame{};
    };
    host->StartTask(body());
  }
  r.TimeEach("core.frame.1000_components_1000_tasks", 200, [&] {
    // Time moves by hand, a sixtieth of a second per frame, however long the frame really takes.
    clock.Advance(1.0 / 60.0);
    world.Frame();
  });
}

const Registration REGISTRATION("core", Run);

}  // namespace
}  // namespace dravik::bench
