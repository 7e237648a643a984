// Runs an AnimatorController on an object: parameters set by name, one current state whose clip poses
// the object and its children, timed clip events, end-of-clip events and state enter and exit hooks.
// It updates in Update, after the components of lower execution order (it runs at 1000), on scaled
// time unless told to use unscaled time. Triggers set now are seen at the next update. A disabled
// animator holds its last pose. One layer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_property.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/callback.h"
#include "engine/core/object.h"

namespace dravik {

// A component on the animator's object that hears its clip events.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
  // The clip of this state finished a pass.
  virtual void OnAnimationEnd(std::string_view /*state*/) {}
};

class Animator : public Component {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller = {});
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

  // Parameters. An unknown name is logged and ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Enters a state now, at a normalised time (0..1), and poses the object there; the next update
  // holds that pose rather than moving on.
  void Play(std::string_view state, float normalizedTime = 0);
  // Back to the default state and parameters, and every driven property to its pose when bound.
  void Rebind();
  // Back to the default state at its start; parameters are kept.
  void ResetToDefaultState();

  const std::string& CurrentStateName() const;
  uint32_t CurrentStateHash() const { return Hash(CurrentStateName()); }
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  // Passes through the current state's clip: past 1 while a looping state goes round.
  float NormalizedTime() const;
  static uint32_t Hash(std::string_view name);

  void SetSpeed(float value) { speed = value; }
  float Speed() const { return speed; }
  void SetUnscaledTime(bool value) { unscaled = value; }
  // Root motion: the clip's position tracks on the object itself move it by their change each frame
  // (in its own axes) instead of setting its position.
  void SetApplyRootMotion(bool value) { rootMotion = value; }

  // Timed clip events, by name; also sent to AnimationEventReceiver components on the object.
  Event<std::string_view> onEvent;
  // A state's clip ended (each pass of a looping one), with the state's name.
  Event<std::string_view> onClipEnd;
  void OnStateEnter(std::string_view state, Callback<> hook);
  void OnStateExit(std::string_view state, Callback<> hook);

  // Moves the animator on by seconds now (what Update does with the frame time).
  void Advance(float seconds);

  int ExecutionOrder() const override { return 1000; }
  void Awake() override;  // enters the default state and poses it
  void Update() override;

 private:
  struct Binding {
    std::string path;
    Channel channel;
    std::string type;
    std::string property;
    Ref<Object> target;
    const PropertyAccess* access = nullptr;
    float bindValue = 0;
    Vec3 bindEuler{0};
  };

  void Bind();
  void EnsureStarted();
  void Enter(int state, float time, bool fromPlay);
  void Sample();
  void Fire(float from, float to, bool inclusive);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  AnimatorParameter* Find(std::string_view name, ParameterType type);
  const AnimatorParameter* Find(std::string_view name) const;
  const AnimatorState* Current() const;
  float ClipLength() const;
  void WriteParameters(const std::vector<std::pair<std::string, bool>>& writes);
  float RootValue(const Curve& curve, float time) const;
  int BindingFor(const ClipTrack& track);

  std::shared_ptr<const AnimatorController> controller;
  std::vector<AnimatorParameter> parameters;
  std::vector<Binding> bindings;
  std::map<const AnimationClip*, std::vector<int>> clipBindings;
  std::map<std::string, Event<>, std::less<>> enterHooks;
  std::map<std::string, Event<>, std::less<>> exitHooks;
  int state = -1;
  float time = 0;      // seconds in the state; grows past the clip for looping states
  bool fresh = false;  // events at the very start of the state are still due
  bool ended = false;
  bool holdOnce = false;
  uint64_t entries = 0;  // counts state changes, so that an update notices one made by a handler
  float speed = 1;
  bool unscaled = false;
  bool rootMotion = false;
  bool bound = false;
};

}  // namespace dravik
