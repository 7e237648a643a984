#include "visuals/world/pickup_looks.h"

#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/shader.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/trigger_base.h"
#include "visuals/world/scenery.h"

namespace dravik {
namespace {

constexpr float COLLECT_SECONDS = 0.4f;  // within the half second before the trigger hides it

// Idle: a turn every two seconds and a slow bob of `bob` metres about `height`; collect: a swell to
// 1.6 times its size, then down to nothing.
std::shared_ptr<const AnimatorController> PickupController(float height, float bob, bool turn) {
  auto idle = std::make_shared<AnimationClip>("Idle", 2);
  if (turn) idle->Rotation("Visual", {0, 0, 0}, {0, 360, 0}, 0, 2);
  idle->Track("Visual", Channel::PositionY,
              Curve{{0, height, 0, 0}, {1, height + bob, 0, 0}, {2, height, 0, 0}});
  auto collect = std::make_shared<AnimationClip>("Collect", COLLECT_SECONDS);
  collect->Track("Visual", Channel::PositionY, Curve::Constant(height + bob * 0.5f));
  collect->Track("Visual", Channel::ScaleX, Curve{{0, 1, 0, 0}, {0.15f, 1.6f, 0, 0}, {COLLECT_SECONDS, 0, 0, 0}});
  collect->Track("Visual", Channel::ScaleY, Curve{{0, 1, 0, 0}, {0.15f, 1.6f, 0, 0}, {COLLECT_SECONDS, 0, 0, 0}});
  collect->Track("Visual", Channel::ScaleZ, Curve{{0, 1, 0, 0}, {0.15f, 1.6f, 0, 0}, {COLLECT_SECONDS, 0, 0, 0}});
  auto c = std::make_shared<AnimatorController>();
  c->Trigger(std::string(TriggerBase::ANIM_COLLECT));
  c->State("Idle", idle).Loop();
  c->State("Collect", collect);
  c->Transition("Idle", "Collect").When(std::string(TriggerBase::ANIM_COLLECT));
  return c;
}

// The trigger box's centre lies `centre` metres above the road; the look floats `above` metres over it.
void Dress(Ref<Object> pickup, const std::shared_ptr<Material>& material, const char* kind, float centre, float above,
           float scale, std::initializer_list<float> lanes, const std::shared_ptr<const AnimatorController>& controller) {
  if (pickup->Find("Visual")) return;
  auto visual = Object::Create("Visual", pickup);
  visual->SetLocalPosition({0, above - centre, 0});
  int n = 0;
  for (float lane : lanes) {
    auto o = Object::Create("Look" + std::to_string(n++), visual);
    o->SetLocalPosition({lane, 0, 0});
    o->SetLocalScale(Vec3(scale));
    auto r = o->Add<MeshRenderer>(nullptr, material);
    r->castShadows = false;
    LoadSceneryMesh(SceneryAddress(Landscape::Desert, kind), r);
  }
  pickup->Add<Animator>(controller);
}

}  // namespace

int BuildPickupLooks(Ref<Object> track) {
  auto triggers = track ? track->Find(std::string(TrackRoot::TRIGGERS_NAME)) : Ref<Object>();
  if (!triggers) return 0;
  auto material = std::make_shared<Material>(Shader::Find("lit"), "Pickups");
  // A nitro pickup's box is 3 m tall from the road: the can, twice its model's size so that it reads
  // at speed (1.8 m), floats 0.5 m up and turns.
  constexpr float NITRO_CENTRE = 1.5f, NITRO_ABOVE = 0.5f, NITRO_SCALE = 2.0f;
  // A boost marker spans the road 4 m up: three signs at head height, one over each lane.
  constexpr float MARKER_CENTRE = 2.0f, MARKER_ABOVE = 1.4f;
  auto nitro = PickupController(NITRO_ABOVE - NITRO_CENTRE, 0.15f, true);
  auto marker = PickupController(MARKER_ABOVE - MARKER_CENTRE, 0.1f, false);
  int dressed = 0;
  for (auto& o : triggers->Children()) {
    if (o->Name() == "NitroPickup") {
      Dress(o, material, "nitro_can", NITRO_CENTRE, NITRO_ABOVE, NITRO_SCALE, {0.0f}, nitro);
      ++dressed;
    } else if (o->Name() == "BoostMarker") {
      Dress(o, material, "boost_marker", MARKER_CENTRE, MARKER_ABOVE, 1.0f, {-4.0f, 0.0f, 4.0f}, marker);
      ++dressed;
    }
  }
  return dressed;
}

}  // namespace dravik
