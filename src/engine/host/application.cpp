/*
 * Opens an SDL window with an OpenGL ES 3 context and drives the world through it. Each frame
 * drains SDL's queue into Input and the world's focus, pause and quit calls, runs the world's
 * frame, swaps buffers if the renderer drew, then waits for the next due time. The world is handed
 * plain pointers to systems the host owns, so construction and teardown follow a strict order. The
 * drawable size in pixels is the shared measure for input positions and the viewport.
 */
#include "engine/host/application.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace dravik {

// Owns the SDL handles. The context goes before the window it was made for, and handles still null
// are skipped, so a half-opened window can be destroyed too.
struct Application::Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::map<SDL_FingerID, int> fingers;  // real touches get fingers 1.., the mouse is 0
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// Several SDL keys may share one Key: Escape and the Android back button are both Back. Unlisted
// keys become Unknown, which PumpEvents drops; typed characters arrive separately as text events.
Key ToKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F12: return Key::F12;
    default: return Key::Unknown;
  }
}

// A variable that is set but empty counts as unset.
bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

Application::Application(ApplicationOptions opts) : options(std::move(opts)) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool askedOffscreen = driver && std::string_view(driver) == "offscreen";
  // Any driver named in SDL_VIDEODRIVER skips this check, and SDL then decides whether it can open
  // it.
  if (!askedOffscreen && !HasDisplay() && !(driver && *driver))
    throw HostError("no display: set DISPLAY or run with SDL_VIDEODRIVER=offscreen");
  // Made before SDL starts, so that a throw further down still closes whatever was opened: the
  // destructor of Application does not run then, but those of its members do.
  window = std::make_unique<Window>();
  // Keeps SDL from also reporting the mouse as a finger, which would feed each click twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches arrive once, as touches
  SDL_SetHint(SDL_HINT_VIDEO_EXTERNAL_CONTEXT, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw HostError(fmt::format("can't open the display: {}", SDL_GetError()));
  offscreen = std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";
  // SDL may fall back to the offscreen driver by itself; without this the program would run with
  // no visible window.
  if (offscreen && !askedOffscreen) throw HostError("no display: set DISPLAY or run with SDL_VIDEODRIVER=offscreen");

  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  window->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.size.x, options.size.y, flags);
  if (!window->window) throw HostError(fmt::format("can't open a window: {}", SDL_GetError()));
  window->context = SDL_GL_CreateContext(window->window);
  if (!window->context) throw HostError(fmt::format("no OpenGL ES 3 context: {}", SDL_GetError()));
  SDL_GL_MakeCurrent(window->window, window->context);
  // Acts on the current context, hence after SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync && !offscreen ? 1 : 0);

  world = std::make_unique<World>(
      WorldSetup{.realClock = options.clock, .wallClock = options.wallClock, .seed = options.seed});
  input = std::make_unique<Input>();
  renderer = std::make_unique<Renderer>();
  renderer->SetAutoDraw(!options.drawOnDemand);
  renderer->SetWindowOutput(true);  // every frame drawn is presented, by RunFrame or RenderFrame
  // Input is added before the renderer; AddSystem later places other systems between them.
  world->AddSystem(input.get());
  world->AddSystem(renderer.get());
  float ddpi = 0;
  // If the display reports no usable density, Input keeps its default.
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) input->SetDpi(ddpi);
  // Needs the window, input and renderer, and gives the last two their first size.
  Resized();
  // SDL sends SDL_TEXTINPUT events only while text input is on.
  SDL_StartTextInput();
  nextFrameTime = world->Clock().Now();
  Log::Info("Host", "window {}x{} on {}", drawable.x, drawable.y, SDL_GetCurrentVideoDriver());
}

Application::~Application() {
  // The world holds plain pointers to these systems, so they are taken out while all of them still
  // exist.
  if (world) {
    world->RemoveSystem(renderer.get());
    world->RemoveSystem(input.get());
    for (auto& s : systems) world->RemoveSystem(s.get());
  }
  world.reset();  // scene objects first: they may hold textures and meshes
  systems.clear();
  renderer.reset();
  input.reset();
  // Last, so that the GL context outlives everything released above.
  window.reset();
}

// Takes the renderer out and adds it again, so that it stays behind each newly added system. The
// system must not be null; the returned reference is valid as long as the host lives.
EngineSystem& Application::AddSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem& s = *system;
  world->RemoveSystem(renderer.get());
  world->AddSystem(&s);
  world->AddSystem(renderer.get());
  systems.push_back(std::move(system));
  return s;
}

// Reads the size in pixels, which on high-density displays is larger than the window size. The
// minimum of 1 keeps later divisions and the viewport valid when the window has no area.
void Application::Resized() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window->window, &w, &h);
  drawable = {std::max(w, 1), std::max(h, 1)};
  input->SetScreenSize(drawable);
  renderer->SetViewportSize(drawable);
}

void Application::SetWindowSize(Vec2i size) {
  SDL_SetWindowSize(window->window, size.x, size.y);
  Resized();
}

// Empties SDL's queue. Events read in one call share one timestamp, and input events only wait in
// Input until its next BeginFrame. With a 540x960 window and a 1080x1920 drawable the scale is 2,
// so a click at (100, 200) becomes (200, 1520).
void Application::PumpEvents() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window->window, &ww, &wh);
  // Window coordinates (y down) to drawable pixels (y up).
  Vec2 scale(static_cast<float>(drawable.x) / static_cast<float>(std::max(ww, 1)),
             static_cast<float>(drawable.y) / static_cast<float>(std::max(wh, 1)));
  auto toPixels = [&](float x, float y) { return Vec2(x * scale.x, static_cast<float>(drawable.y) - y * scale.y); };
  double now = world->Clock().Now();
  auto finger = [&](InputEventKind kind, int id, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.finger = id;
    e.position = p;
    e.time = now;
    input->Feed(std::move(e));
  };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: world->RequestQuit(); break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE: world->RequestQuit(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            world->RaiseFocus(false);
            world->RaisePause(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            world->RaiseFocus(true);
            world->RaisePause(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: Resized(); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only the left button acts as finger 0; mouse events that SDL made from touches are
        // skipped, since the touch itself arrives below.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        finger(ev.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::FingerDown : InputEventKind::FingerUp, 0,
               toPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        finger(InputEventKind::FingerMove, 0,
               toPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        InputEvent e;
        e.kind = InputEventKind::Wheel;
        e.delta = {ev.wheel.preciseX, ev.wheel.preciseY};
        e.time = now;
        input->Feed(std::move(e));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto& map = window->fingers;
        // SDL gives touch positions as fractions of the window, so they are turned into window
        // coordinates first.
        Vec2 p = toPixels(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh));
        if (ev.type == SDL_FINGERDOWN) {
          // SDL's finger ids can be any number, so small ones are handed out and reused: with 1
          // and 2 down, lifting 1 makes the next touch 1 again.
          int id = 1;  // the lowest number no other finger holds
          while (std::any_of(map.begin(), map.end(), [id](auto& entry) { return entry.second == id; })) ++id;
          map[ev.tfinger.fingerId] = id;
          finger(InputEventKind::FingerDown, id, p);
          break;
        }
        auto it = map.find(ev.tfinger.fingerId);
        // A move or release whose press was not recorded is ignored.
        if (it == map.end()) break;
        finger(ev.type == SDL_FINGERUP ? InputEventKind::FingerUp : InputEventKind::FingerMove, it->second, p);
        if (ev.type == SDL_FINGERUP) map.erase(it);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k = ToKey(ev.key.keysym.sym);
        if (k == Key::Unknown) break;
        // Repeats of other keys pass, so holding Backspace goes on deleting.
        if (ev.type == SDL_KEYDOWN && ev.key.repeat && k == Key::Back) break;  // one back per press
        InputEvent e;
        e.kind = ev.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        e.key = k;
        e.time = now;
        input->Feed(std::move(e));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.kind = InputEventKind::Text;
        e.text = ev.text.text;
        e.time = now;
        input->Feed(std::move(e));
        break;
      }
      default: break;
    }
  }
}

bool Application::RunFrame() {
  PumpEvents();
  // Comparing the count tells whether this frame drew anything. Without a drawing, as in
  // draw-on-demand mode, swapping would show a buffer with no new picture.
  uint64_t before = renderer->FramesDrawn();
  world->Frame();
  if (renderer->FramesDrawn() != before) {
    renderer->Present();
    SDL_GL_SwapWindow(window->window);
  }
  if (!options.clock && options.targetFrameRate > 0) {
    // Hold the frame rate near the target; a late frame starts the schedule afresh.
    double period = 1.0 / options.targetFrameRate;
    // Due times advance by whole periods, so small delays don't add up. At 60 frames per second, a
    // due time of 10.000 moves to 10.0167: at 10.010 the host waits 6.7 ms, at 10.030 the schedule
    // restarts from 10.030 rather than rushing frames to catch up.
    nextFrameTime += period;
    double now = world->Clock().Now();
    if (nextFrameTime > now)
      WaitUntil(nextFrameTime);
    else
      nextFrameTime = now;
  }
  return !world->QuitRequested();
}

void Application::WaitUntil(double due) {
  // Sleeps in the window's event wait, so that a touch, a key or the window closing starts the next
  // frame at once; moves alone do not, or a drag would run frames as fast as the mouse reports.
  for (;;) {
    double left = due - world->Clock().Now();
    if (left <= 0) return;
    // Rounds down, so the event wait ends early rather than late: 6.7 ms waits 6, and the sleep at
    // the end covers the rest.
    int ms = static_cast<int>(left * 1000);
    if (ms < 1 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;  // a move is waiting: sleep the rest
    // With a null event SDL leaves what arrived in the queue, for PumpEvents to read in the next
    // frame.
    if (SDL_WaitEventTimeout(nullptr, ms) != 1) continue;  // timed out: the sub-millisecond rest below
    bool answer = SDL_HasEvents(SDL_QUIT, SDL_WINDOWEVENT) || SDL_HasEvents(SDL_KEYDOWN, SDL_TEXTINPUT) ||
                  SDL_HasEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) || SDL_HasEvent(SDL_FINGERDOWN) ||
                  SDL_HasEvent(SDL_FINGERUP);
    if (answer) {
      // Restarts the schedule here; otherwise the next due time would still count from the one
      // just cut short.
      nextFrameTime = world->Clock().Now();
      return;
    }
  }
  double left = due - world->Clock().Now();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Draws without running a world frame, reading events or waiting for the frame rate.
void Application::RenderFrame() {
  renderer->Draw();
  renderer->Present();
  SDL_GL_SwapWindow(window->window);
}

int Application::Run() {
  while (RunFrame()) {
  }
  return 0;
}

}  // namespace dravik
