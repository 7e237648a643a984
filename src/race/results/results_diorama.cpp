#include "race/results/results_diorama.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "race/session/player_data_root.h"
#include "race/session/session_manager.h"
#include "toolbox/core/layers.h"
#include "visuals/car/player_visualization.h"

namespace dravik {

void ResultsDiorama::Collect(Ref<Object> root, std::vector<Ref<Object>>& out) {
  out.clear();
  if (!root) return;
  for (auto& spot : root->Children()) {
    spot->DestroyChildren();  // each spot starts empty
    out.push_back(spot);
  }
}

void ResultsDiorama::Awake() {
  Collect(carPositionRoot, carPositions);
  Collect(driverPositionRoot, driverPositions);
  if (SessionManager::HasInstance())
    if (auto params = SessionManager::Instance()->SessionParameters(); params && !params->trackInfo.trackId.empty())
      PlaceForTrack(params->trackInfo.trackId);
}

void ResultsDiorama::PlaceForTrack(std::string_view trackId) {
  auto it = std::find_if(trackPositions.begin(), trackPositions.end(),
                         [&](const TrackPosition& p) { return p.trackName == trackId; });
  // Without an entry the placement of the diorama's scene stands.
  if (it == trackPositions.end()) return;
  Owner().SetPositionAndRotation(it->position, it->rotation);
}

Ref<Object> ResultsDiorama::GetCameraPosition(int32_t index, int32_t tweenIndex, bool endLocation) const {
  if (camPositionRoot.empty() || !camPositionRoot[0] || camPositionRoot[0]->ChildCount() == 0) return {};
  auto child = [](const Ref<Object>& o, int32_t i) -> Ref<Object> {
    if (!o || i < 0 || static_cast<size_t>(i) >= o->ChildCount()) return {};
    return o->Child(static_cast<size_t>(i));
  };
  if (index < 0) index = 0;
  if (index >= GetNumberOfCameraPositions()) {
    const auto& group = camPositionRoot.back();
    if (!endLocation) return child(group, 0);
    return child(child(group, tweenIndex), 0);
  }
  auto move = child(camPositionRoot[static_cast<size_t>(index)], tweenIndex);
  return endLocation ? child(move, 0) : move;
}

int32_t ResultsDiorama::GetNumberOfTweens(int32_t index) const {
  if (index < 0 || index >= GetNumberOfCameraPositions() || !camPositionRoot[static_cast<size_t>(index)]) return 0;
  return static_cast<int32_t>(camPositionRoot[static_cast<size_t>(index)]->ChildCount());
}

void ResultsDiorama::SetVisualization(int32_t index, Ref<PlayerDataRoot> data) {
  if (!data) return;
  const auto& details = data->Details();
  if (!details) return;
  auto visualization = data->Owner().GetInChildren<PlayerVisualization>(true);
  if (!visualization) return;
  std::string id = details->PlayerId().value_or("");
  if (auto it = visualizedPositions.find(index); it != visualizedPositions.end() && it->second == id) return;
  visualizedPositions[index] = id;
  int layer = Layers::NameToLayer("Diorama");
  auto moveTo = [&](Ref<Object> object, const std::vector<Ref<Object>>& spots) {
    if (!object || index < 0 || static_cast<size_t>(index) >= spots.size()) return;
    if (layer >= 0) object->SetLayerRecursively(layer);
    object->SetParent(spots[static_cast<size_t>(index)], false);
  };
  if (auto driver = visualization->Driver()) moveTo(driver->OwnerRef(), driverPositions);
  if (auto car = visualization->Visualization()) moveTo(car->OwnerRef(), carPositions);
  // The racer as a whole: its car logic ends with the race, its visuals pose for the place.
  data->PrepareForStaticDisplay(index);
  // On the podium the wheels rest on the diorama's ground only, never on the track around it.
  if (auto car = visualization->Visualization())
    if (auto chassis = car->GetChassis()) chassis->SetWheelMask(Layers::GetMask({"Diorama"}));
}

namespace {

struct PlaceLayout {
  Vec3 spot;
  float step;  // height of the place's block, m
  Color color;
};
// Winner in the middle, second on its left, third on its right, fourth further out.
constexpr PlaceLayout PLACES[] = {
    {{0, 0, 0.6f}, 0.7f, Color::Rgb(0xffb330)},
    {{-3.4f, 0, 0.2f}, 0.45f, Color::Rgb(0xc8d2dc)},
    {{3.4f, 0, 0.2f}, 0.3f, Color::Rgb(0xd0874a)},
    {{6.6f, 0, -0.6f}, 0.1f, Color::Rgb(0x6a7686)},
};
constexpr float BLOCK_SIZE = 3.0f;
constexpr float AIM_DROP = 1.6f;   // m the cameras aim below a car
constexpr float EYE_SCALE = 1.35f;  // how far back the cameras stand, against a close framing

std::shared_ptr<Material> Lit(Color color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"), "results_podium");
  m->SetColor("color", color);
  return m;
}

// A camera point looking from `eye` at `target`, with its end point under it.
Ref<Object> CameraMove(Ref<Object> group, Vec3 eye, Vec3 target, Vec3 endEye, Vec3 endTarget) {
  auto start = Object::Create("Move", group);
  start->SetPosition(eye);
  start->LookAt(target);
  auto end = Object::Create("End", start);
  end->SetPosition(endEye);
  end->LookAt(endTarget);
  return start;
}

}  // namespace

Ref<ResultsDiorama> BuildResultsDiorama(Ref<Object> root) {
  if (!root) return {};
  if (auto existing = root->GetInChildren<ResultsDiorama>(true)) return existing;
  auto rig = Object::CreateInactive("ResultsDiorama", root);
  auto cars = Object::Create("CarPositions", rig);
  auto drivers = Object::Create("DriverPositions", rig);
  auto places = Object::Create("Places", rig);
  auto cameras = Object::Create("CameraPositions", rig);
  auto diorama = rig->Add<ResultsDiorama>();
  diorama->carPositionRoot = cars;
  diorama->driverPositionRoot = drivers;

  const float ground = 0.35f;  // the podium top of the environment dioramas
  for (int i = 0; i < 4; ++i) {
    const auto& place = PLACES[i];
    Vec3 top = place.spot + Vec3(0, ground + place.step, 0);
    auto car = Object::Create("Car" + std::to_string(i + 1), cars);
    car->SetLocalPosition(top);
    car->SetLocalEulerAngles({0, 200.0f - 10.0f * static_cast<float>(i), 0});  // turned to the camera
    auto driver = Object::Create("Driver" + std::to_string(i + 1), drivers);
    driver->SetLocalPosition(top + Vec3(1.5f, 0, -1.6f));
    driver->SetLocalEulerAngles({0, 180, 0});
    auto marker = Object::Create("Place" + std::to_string(i + 1), places);
    marker->SetLocalPosition(place.spot + Vec3(0, ground + place.step * 0.5f - 0.2f, 0));
    auto block = shapes::Box(Vec3(BLOCK_SIZE, place.step + 0.4f, BLOCK_SIZE + 1.2f));
    block->Changed();
    marker->Add<MeshRenderer>(std::move(block), Lit(place.color));
    marker->SetActive(i == 0);
    diorama->positionObjects.push_back(marker);
  }

  // Group 0 lies before the winner; groups 1-3 present the places; the last looks at the fourth.
  auto group = [&](const char* name) {
    auto g = Object::Create(name, cameras);
    diorama->camPositionRoot.push_back(g);
    return g;
  };
  auto at = [&](int i) { return PLACES[i].spot + Vec3(0, ground + PLACES[i].step + 0.8f, 0); };
  // The placement rows cover the lower half of the portrait screen: the cameras stand back and aim
  // below the car, so that it stands in the upper half.
  auto aim = [&](int i) { return at(i) - Vec3(0, AIM_DROP, 0); };
  auto eye = [&](int i, Vec3 offset) { return at(i) + offset * EYE_SCALE; };
  CameraMove(group("Intro"), eye(0, {-4, 3.5f, -11}), aim(0), eye(0, {-2, 3, -10}), aim(0));
  auto winner = group("Place1");
  CameraMove(winner, eye(0, {0, 2.2f, -8.5f}), aim(0), eye(0, {-2.5f, 2.4f, -8}), aim(0));
  CameraMove(winner, eye(0, {-2.5f, 2.4f, -8}), aim(0), eye(0, {2.5f, 1.8f, -7.5f}), aim(0));
  CameraMove(winner, eye(0, {2.5f, 1.8f, -7.5f}), aim(0), eye(0, {0, 2.2f, -8.5f}), aim(0));
  for (int i = 1; i < 4; ++i) {
    auto g = group(("Place" + std::to_string(i + 1)).c_str());
    Vec3 side = i == 1 ? Vec3(-1.5f, 0, 0) : Vec3(1.5f, 0, 0);
    CameraMove(g, eye(i, side + Vec3(0, 2, -7.5f)), aim(i), eye(i, side * 0.5f + Vec3(0, 2, -7)), aim(i));
  }
  rig->SetActive(true);
  return diorama;
}

}  // namespace dravik
