// An off-screen application drawing on demand, on a manual clock, with helpers to place meshes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/object.h"
#include "engine/host/application.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"

namespace dravik::testing {

class RenderTest : public ::testing::Test {
 public:
  static ApplicationOptions Options() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ApplicationOptions o;
    o.size = {270, 480};
    o.clock = &clock;
    o.wallClock = &clock;
    o.drawOnDemand = true;
    return o;
  }

  static Ref<Object> Place(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at) {
    auto o = Object::Create(name);
    o->SetPosition(at);
    o->Add<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
  }

  static std::shared_ptr<Material> Colored(const char* shader, Color color) {
    auto m = std::make_shared<Material>(Shader::Find(shader), shader);
    m->SetColor("color", color);
    return m;
  }
 protected:
  RenderTest() : app(Options()) {
    app.GetWorld().Scenes().Register("Test", [](Scene&) {});
    app.GetWorld().Scenes().LoadNow("Test");
  }
  ~RenderTest() override { RenderSettings::Current() = {}; }

  // A camera at the origin looking along +z, clearing to a colour.
  static Ref<Camera> PlainCamera(Color clear = Color::Black()) {
    auto cam = Object::Create("Camera")->Add<Camera>();
    cam->clear = CameraClear::Color;
    cam->backgroundColor = clear;
    return cam;
  }
  // Runs a frame, draws it and returns the picture.
  Image Shot() {
    clock.Advance(1.0 / 60);
    app.RunFrame();
    app.RenderFrame();
    return app.GetRenderer().Capture();
  }
  static bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  inline static ManualClock clock;
  Application app;
};

}  // namespace dravik::testing
