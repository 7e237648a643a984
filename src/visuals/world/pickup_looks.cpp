#include "visuals/world/pickup_looks.h"

#include <memory>
#include <set>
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

constexpr std::string_view LOOK_NAME = "BoostMarkerLook";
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

// A boost marker goes inactive the moment a car drives through it, so a look under it would vanish
// before its "collect" could play. Its look therefore stands beside it and follows it: shown while
// the marker is active and visible; when the local player's car took it, it plays "collect" and then
// hides, half a second of real time later like a collected can; when another car took it, it goes at once.
class DetachedPickupLook : public Component {
 public:
  Ref<TriggerBase> trigger;

  void Start() override { animator = Owner().Get<Animator>(); }

  void LateUpdate() override {
    if (trigger && trigger->CollectCount() > collected) {
      collected = trigger->CollectCount();
      collecting = true;
      if (animator) animator->SetTrigger(TriggerBase::ANIM_COLLECT);
      Invoke(0.5f, [this] { collecting = false; }, true);
    }
    bool on = collecting || (trigger && trigger->Owner().ActiveInHierarchy() && trigger->Visible());
    if (on == shown) return;
    shown = on;
    if (on && animator) {
      animator->Rebind();
      animator->ResetTrigger(TriggerBase::ANIM_COLLECT);
    }
    for (auto& r : Owner().GetAllInChildren<RenderComponent>(true)) r->SetEnabled(on);
  }

 private:
  Ref<Animator> animator;
  int collected = 0;
  bool collecting = false, shown = true;
};

// The trigger box's centre lies `centre` metres above the road; the look floats `above` metres over it.
// `holder` carries the look and its animator: the pickup itself, or an object standing where it stands.
void Dress(Ref<Object> holder, const std::shared_ptr<Material>& material, const char* kind, float centre, float above,
           float scale, std::initializer_list<float> lanes, const std::shared_ptr<const AnimatorController>& controller) {
  auto visual = Object::Create("Visual", holder);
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
  holder->Add<Animator>(controller);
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
  // Dressing twice adds nothing: markers that already have a look are skipped.
  std::set<const TriggerBase*> followed;
  for (auto& o : triggers->Children())
    if (auto look = o->Get<DetachedPickupLook>(); look && look->trigger) followed.insert(look->trigger.Get());
  for (auto& o : triggers->Children()) {
    if (o->Name() == "NitroPickup" && !o->Find("Visual")) {
      Dress(o, material, "nitro_can", NITRO_CENTRE, NITRO_ABOVE, NITRO_SCALE, {0.0f}, nitro);
      ++dressed;
    } else if (auto boost = o->Get<TriggerBoost>(); boost && o->Name() == "BoostMarker" && !followed.contains(boost.Get())) {
      auto look = Object::Create(std::string(LOOK_NAME), o->Parent());
      look->SetPositionAndRotation(o->Position(), o->Rotation());
      look->Add<DetachedPickupLook>()->trigger = boost;
      Dress(look, material, "boost_marker", MARKER_CENTRE, MARKER_ABOVE, 1.0f, {-4.0f, 0.0f, 4.0f}, marker);
      ++dressed;
    }
  }
  return dressed;
}

}  // namespace dravik
