// The application host: opens the window and its OpenGL ES 3 context, runs the world's frames with
// input and drawing, and turns window events into input, pause, focus and quit. Under SDL's
// offscreen video driver (SDL_VIDEODRIVER=offscreen) it runs without a display, as tests and
// scripted play do.
#pragma once

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace dravik {

class Input;
class Renderer;

// The window or its graphics context could not be made; the message is one line for the user.
class HostError : public EngineError {
 public:
  using EngineError::EngineError;
};

enum class Orientation { Portrait, Landscape };

struct ApplicationOptions {
  std::string title = "Dravik";
  Vec2i size{540, 960};
  bool resizable = true;
  float targetFrameRate = 60;  // 0 runs as fast as it can
  bool vsync = true;           // always off under the offscreen driver
  // A virtual clock: frames take their time from it and the host never waits (scripted play).
  const RealClock* clock = nullptr;
  const WallClock* wallClock = nullptr;
  // Draw only when RenderFrame() is called, not every frame.
  bool drawOnDemand = false;
  uint64_t seed = 1;
};

class Application {
 public:
  // Throws HostError when there is no display (and no offscreen driver asked for) or no GLES 3.
  explicit Application(ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  World& GetWorld() { return *world; }
  Input& GetInput() { return *input; }
  Renderer& GetRenderer() { return *renderer; }

  // Adds a system (canvas, physics, sound...) after input and before drawing; the host owns it.
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);

  // Runs frames until quit is requested; returns the exit code (0).
  int Run();
  // One frame: window events, the world's frame, presenting what was drawn, then the frame-rate wait
  // (which a touch, a key or a window event cuts short).
  // False once quit has been requested.
  bool RunFrame();
  // Draws the current state now and shows it (for draw-on-demand mode).
  void RenderFrame();

  void SetTargetFrameRate(float framesPerSecond) { options.targetFrameRate = framesPerSecond; }
  float TargetFrameRate() const { return options.targetFrameRate; }
  Vec2i WindowSize() const { return drawable; }
  // Resizes the window (an orientation switch swaps width and height).
  void SetWindowSize(Vec2i size);
  Orientation GetOrientation() const {
    return drawable.x > drawable.y ? Orientation::Landscape : Orientation::Portrait;
  }
  bool Offscreen() const { return offscreen; }

 private:
  void PumpEvents();
  // Waits until the clock reaches `due` (seconds), or less when the player touches or types.
  void WaitUntil(double due);
  void Resized();

  struct Window;
  ApplicationOptions options;
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  std::unique_ptr<Input> input;
  std::unique_ptr<Renderer> renderer;
  std::vector<std::unique_ptr<EngineSystem>> systems;
  Vec2i drawable{0};
  bool offscreen = false;
  double nextFrameTime = 0;
  uint64_t presentedFrames = 0;
};

}  // namespace dravik
