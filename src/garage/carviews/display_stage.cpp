#include "garage/carviews/display_stage.h"

#include <cmath>

#include "engine/core/layers.h"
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
}  // namespace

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
    mesh->colors.assign(mesh->positions.size(), PODIUM_COLOR);
    mesh->Changed();
    disc->SetLocalPosition({0, -PODIUM_HEIGHT / 2, 0});
    disc->Add<MeshRenderer>(mesh, material);
    auto rim = Object::Create("Rim", stage.podium);
    auto rimMesh = shapes::Cylinder(PODIUM_RADIUS + 0.08f, PODIUM_HEIGHT * 0.6f, 48);
    rimMesh->colors.assign(rimMesh->positions.size(), PODIUM_RIM);
    rimMesh->Changed();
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
  if (layer >= 0) stage.camera->cullingMask = Layers::Bit(layer);
  eye->Add<CameraRenderTarget>()->renderTargetName = setup.target;
  if (setup.subject.x > 0 && setup.subject.y > 0) {
    auto framing = eye->Add<StageFraming>();
    framing->subject = setup.subject;
    framing->centre = setup.subjectCentre;
  }
  SetLayerByName(*stage.root, setup.layer);
  stage.root->SetActive(false);
  return stage;
}

void StageFraming::LateUpdate() {
  auto camera = Owner().Get<Camera>();
  if (!camera) return;
  float aspect = 1;
  if (camera->targetTexture && camera->targetTexture->Height() > 0)
    aspect = static_cast<float>(camera->targetTexture->Width()) / static_cast<float>(camera->targetTexture->Height());
  float tanHalf = std::tan(glm::radians(camera->fieldOfView) / 2);
  float distance = std::max(subject.y / 2 / tanHalf, subject.x / 2 / (tanHalf * aspect));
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
