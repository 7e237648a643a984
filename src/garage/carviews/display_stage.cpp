/*
 * Builds small stages, frames their cameras and holds the scene's directional lights off on
 * request. MakeDisplayStage returns an inactive tree whose camera draws to a named target, and
 * StagePicture fetches that target by name, so both need the same string. With a subject size set,
 * StageFraming places the camera anew in each late update. All sun switches share one static list
 * and count, whichever stage they are used with.
 */
#include "garage/carviews/display_stage.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "engine/ui/graphic.h"
#include "frontend/menuscene/camera_render_target.h"

namespace dravik {
namespace {
constexpr float PODIUM_RADIUS = 2.6f;  // m: a long truck fits on it
constexpr float PODIUM_HEIGHT = 0.12f;
const Color PODIUM_COLOR = Color::Rgb(0x2e3a4b);
const Color PODIUM_RIM = Color::Rgb(0xff7a1a);

// The stage's own lights, in metres about the subject's centre, which faces the camera (at -z).
struct StageLight {
  const char* name;
  Vec3 at;
  Color color;
  float intensity, range;
};
constexpr StageLight STAGE_LIGHTS[] = {
    {"Key", {-3.2f, 3.6f, -4.2f}, Color::Rgb(0xfff1da), 2.6f, 14},
    {"Fill", {4.2f, 1.4f, -3.4f}, Color::Rgb(0xc8dcff), 1.2f, 12},
    {"Rim", {1.2f, 4.2f, 4.6f}, Color::Rgb(0xffffff), 1.6f, 12},
};

// The suns a switch holds off, with how many switches hold them.
struct HeldSuns {
  std::vector<Ref<Light>> lights;
  int holds = 0;
};
HeldSuns& Held() {
  static HeldSuns held;
  return held;
}
}  // namespace

void SunSwitch::Off() {
  // A switch counts once however often Off is called, which keeps the shared count in step with
  // On.
  if (holding) return;
  holding = true;
  auto& held = Held();
  // The first holder alone collects the lights. With two switches the count goes 1, 2, then back
  // to 1 at the first On, and the suns stay off until it reaches 0.
  if (held.holds++ > 0) return;
  for (auto& light : Light::All())
    if (light->type == LightType::Directional) {
      light->SetEnabled(false);
      held.lights.push_back(light);
    }
}

void SunSwitch::On() {
  if (!holding) return;
  holding = false;
  auto& held = Held();
  if (--held.holds > 0) return;
  // A light may have been destroyed while it was held, so each reference is tested.
  for (auto& light : held.lights)
    if (light) light->SetEnabled(true);
  held.lights.clear();
}

void SetLayerByName(Object& object, std::string_view layer) {
  int index = Layers::NameToLayer(layer);
  if (index >= 0) object.SetLayerRecursively(index);
}

DisplayStage MakeDisplayStage(const DisplayStageSetup& setup) {
  DisplayStage stage;
  stage.root = Object::Create(setup.name);
  stage.root->SetPosition(setup.place);
  if (setup.podium) {
    auto material = std::make_shared<Material>(Shader::Find("lit"), "podium");
    material->SetColor("color", Color::White());
    stage.podium = Object::Create("Podium", stage.root);
    auto disc = Object::Create("Disc", stage.podium);
    auto mesh = shapes::Cylinder(PODIUM_RADIUS, PODIUM_HEIGHT, 48);
    // The colour lies in the vertices, which lets the disc and the rim share one white material.
    mesh->colors.assign(mesh->positions.size(), PODIUM_COLOR);
    mesh->Changed();
    // With a cylinder centred on its own origin, this puts the disc's top at y = 0, the level the
    // figures stand on.
    disc->SetLocalPosition({0, -PODIUM_HEIGHT / 2, 0});
    disc->Add<MeshRenderer>(mesh, material);
    auto rim = Object::Create("Rim", stage.podium);
    auto rimMesh = shapes::Cylinder(PODIUM_RADIUS + 0.08f, PODIUM_HEIGHT * 0.6f, 48);
    rimMesh->colors.assign(rimMesh->positions.size(), PODIUM_RIM);
    rimMesh->Changed();
    // The rim is 0.072 high and centred at -0.09, so its top lies 0.054 below the disc's and it
    // shows as a step around the edge.
    rim->SetLocalPosition({0, -PODIUM_HEIGHT * 0.75f, 0});
    rim->Add<MeshRenderer>(rimMesh, material);
  }
  auto eye = Object::Create("Camera", stage.root);
  eye->SetLocalPosition(setup.eye);
  eye->SetLocalEulerAngles(setup.eyeAngles);
  stage.camera = eye->Add<Camera>();
  stage.camera->fieldOfView = setup.fieldOfView;
  stage.camera->nearClip = 0.3f;
  stage.camera->farClip = 30;
  stage.camera->clear = CameraClear::Color;
  stage.camera->backgroundColor = setup.background;
  int layer = Layers::NameToLayer(setup.layer);
  // An unknown layer name leaves the camera's culling mask as it was.
  if (layer >= 0) stage.camera->cullingMask = Layers::Bit(layer);
  eye->Add<CameraRenderTarget>()->renderTargetName = setup.target;
  // Both sizes must be above zero; the default of 0 leaves the camera at the fixed eye position.
  if (setup.subject.x > 0 && setup.subject.y > 0) {
    auto framing = eye->Add<StageFraming>();
    framing->subject = setup.subject;
    framing->centre = setup.subjectCentre;
  }
  if (setup.lights) {
    stage.lights = Object::Create("Lights", stage.root);
    // The lights' places are offsets from the subject's centre: with the default centre at height
    // 0.8, the key light stands at 4.4.
    stage.lights->SetLocalPosition(setup.subjectCentre);
    for (auto& l : STAGE_LIGHTS) {
      auto o = Object::Create(l.name, stage.lights);
      o->SetLocalPosition(l.at);
      auto light = o->Add<Light>();
      light->type = LightType::Point;
      light->color = l.color;
      light->intensity = l.intensity;
      light->range = l.range;
    }
  }
  // This comes after all parts are made, because it reaches only existing children. Objects added
  // to the stage later need their own call, as DisplayRacer makes for its racer.
  SetLayerByName(*stage.root, setup.layer);
  stage.root->SetActive(false);
  return stage;
}

void StageFraming::LateUpdate() {
  auto camera = Owner().Get<Camera>();
  if (!camera) return;
  // A square picture is assumed until the camera has a target texture with a height.
  float aspect = 1;
  if (camera->targetTexture && camera->targetTexture->Height() > 0)
    aspect = static_cast<float>(camera->targetTexture->Width()) / static_cast<float>(camera->targetTexture->Height());
  float tanHalf = std::tan(glm::radians(camera->fieldOfView) / 2);
  // One distance fits the height, the other the width, and the larger fits both. At 32 degrees
  // tanHalf is about 0.287, so a 4 by 2 subject in a square picture needs about 3.5 for its height
  // and 7.0 for its width, and 7.0 is used; at aspect 2 both are 3.5.
  float distance = std::max(subject.y / 2 / tanHalf, subject.x / 2 / (tanHalf * aspect));
  // The local rotation is used because the centre is given in the parent's space; the camera then
  // backs away from it along its own view.
  Vec3 forward = Owner().LocalRotation() * Vec3(0, 0, 1);
  Owner().SetLocalPosition(centre - forward * distance);
}

ui::Node StagePicture(ui::Node parent, std::string name, const std::string& target) {
  auto picture = parent.Child(std::move(name));
  picture.With<ui::RawImage>()->SetRaycastTarget(false);
  picture.With<FetchRenderTarget>()->renderTargetName = target;
  return picture;
}

}  // namespace dravik
