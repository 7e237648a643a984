#include "devtools/world/world_scene.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/track/track_lod.h"
#include "visuals/world/scene_scripts.h"
#include "visuals/world/sky.h"
#include "visuals/world/weather.h"
#include "visuals/world/world_dressing.h"

namespace dravik::devtools {

namespace {

constexpr std::array<const char*, 5> TRACKS = {"track_Desert", "track_Forest", "track_Arctic", "track_Jungle", "track_TutorialB"};
constexpr std::array<const char*, 5> LABELS = {"Desert", "Forest", "Arctic", "Jungle", "Tutorial"};
constexpr float STEP = 140;  // metres the camera moves on "Next"

// Which track the next build shows; the buttons set it and reload the scene.
size_t shownTrack = 0;

std::string ReadTrack(const char* id) {
  std::ifstream file(Shader::Folder().parent_path() / "tracks" / (std::string(id) + ".track"));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Stands where a race camera would, behind and above a point of the road, looking down it.
class WorldViewCamera : public Component {
 public:
  TrackPlan plan;
  Ref<Object> track;
  float metres = 20;
  void Next() {
    metres = plan.length > 0 ? std::fmod(metres + STEP, plan.length - 60) : 0;
    // The camera stands in for the player: the scenery near it shows.
    if (track && plan.length > 0)
      for (auto& lod : track->GetAllInChildren<TrackLOD>(true)) lod->RefreshVisibility(metres / plan.length, false);
  }
  void LateUpdate() override {
    float t = plan.T(metres), ahead = plan.T(metres + 14);
    Vec3 p = plan.spline.GetPoint(t), dir = plan.spline.GetDirection(t);
    Vec3 flat = Normalize(Vec3{dir.x, 0, dir.z});
    Vec3 eye = p - flat * 7.5f + Vec3(0, 3.4f, 0);
    Owner().SetPosition(eye);
    Owner().LookAt(plan.spline.GetPoint(ahead) + Vec3(0, 0.5f, 0));
  }
};

// Flies the camera along the road from where it stands: a path of points above it, each looked at
// from the one before, ending where the path ends.
void Fly(const Ref<WorldViewCamera>& view) {
  if (!view) return;
  auto& camera = view->Owner();
  view->SetEnabled(false);
  auto follow = camera.Get<CameraPathFollow>();
  if (!follow) follow = camera.Add<CameraPathFollow>();
  follow->speed = 18;
  follow->damping = 2;
  follow->distance = 4;
  auto path = Object::CreateInactive("FlightPath");
  const auto& plan = view->plan;
  for (int i = 0; i < 9; ++i) {
    float t = plan.T(std::fmod(view->metres + static_cast<float>(i) * 30, std::max(plan.length - 1, 1.0f)));
    auto point = Object::Create("Point", path);
    point->SetPosition(plan.spline.GetPoint(t) + Vec3(0, 9 - static_cast<float>(i) * 0.6f, 0));
  }
  path->Add<CameraPathContainer>();
  path->SetActive(true);
}

void Label(const Ref<ui::Button>& button, std::string value) {
  button->Owner().Find("Label")->Get<ui::Text>()->SetText(std::move(value));
}

}  // namespace

void RegisterWorldScene(SceneManager& scenes) {
  scenes.Register(WORLD_SCENE, [](Scene&) {
    TrackPlan plan;
    try {
      plan = GenerateTrack(ReadTrack(TRACKS[shownTrack]));
    } catch (const std::exception& e) {
      Log::Error("devworld", "cannot build {}: {}", TRACKS[shownTrack], e.what());
      return;
    }
    auto track = BuildTrackScene(plan);
    DressTrackScene(plan, track);
    Weather::SetShadowDistance(false);  // the race's shadow fades

    auto camera = Object::Create("MainCamera");
    auto cam = camera->Add<Camera>();
    cam->farClip = 900;
    cam->fieldOfView = 62;
    auto layers = Weather::LayerCullDistances();
    for (size_t i = 0; i < cam->layerCullDistances.size() && i < layers.size(); ++i) cam->layerCullDistances[i] = layers[i];
    auto view = camera->Add<WorldViewCamera>();
    view->plan = plan;
    view->track = track;
    // Start just past the start arch, so its banner is overhead and behind rather than across the view.
    for (auto& p : plan.props)
      if (p.kind == TrackPlan::Prop::Kind::ArchPillar) view->metres = std::max(view->metres, p.metres + 10);
    Sky::FollowTarget(camera);

    auto root = ui::Node::Root("WorldViewer", 51);
    // Three to a row along the top: seven in one row ran off the screen's side.
    auto bar = root.Grid("Tracks", {.cell = {340, 110}, .gap = {12, 12}, .columns = 3, .padding = ui::Padding::All(12),
                                    .align = ui::Align::Top});
    bar.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).FullWidth(3 * 110 + 2 * 12 + 24);
    for (size_t i = 0; i < TRACKS.size(); ++i) {
      auto b = theme::QuietButton(bar, LABELS[i], "", Bind(root.Obj().Get(), [i] {
                                    shownTrack = i;
                                    World::Get().Scenes().Load(WORLD_SCENE);
                                  }));
      Label(b, LABELS[i]);
    }
    auto next = theme::QuietButton(bar, "Next", "", Bind(root.Obj().Get(), [view] {
                                     if (view) view->Next();
                                   }));
    Label(next, "Next");
    auto fly = theme::QuietButton(bar, "Fly", "", Bind(root.Obj().Get(), [view] { Fly(view); }));
    Label(fly, "Fly");
  });
}

}  // namespace dravik::devtools
