// The state machine an Animator runs, declared in code: parameters, states (each a clip with speed and
// looping, and the boolean parameters it writes on entry and exit), transitions with conditions and
// exit times, and transitions from any state. The first state declared is the default.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->Trigger("Show").Bool("InSkippableTransition");
//   c->State("Hidden", hidden);
//   c->State("Appear", appear).WriteOnEnter("InSkippableTransition", true).WriteOnExit("InSkippableTransition", false);
//   c->State("Idle", idle).Loop();
//   c->Transition("Hidden", "Appear").When("Show");
//   c->Transition("Appear", "Idle").ExitTime(1);
//   c->FromAny("Hidden").When("Hide");
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace dravik {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class Compare { Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  ParameterType type;
  float value = 0;  // bools and triggers as 0 or 1
};

struct AnimatorCondition {
  std::string parameter;
  enum class Mode { True, False, Greater, Less, Equals, NotEqual } mode = Mode::True;
  float value = 0;
};

class AnimatorState {
 public:
  AnimatorState(std::string name, std::shared_ptr<const AnimationClip> clip)
      : name(std::move(name)), clip(std::move(clip)) {}
  AnimatorState& Speed(float value) {
    speed = value;
    return *this;
  }
  AnimatorState& Loop(bool value = true) {
    loop = value;
    return *this;
  }
  // Boolean parameters the state sets as it is entered or left, for code to read.
  AnimatorState& WriteOnEnter(std::string parameter, bool value) {
    onEnter.emplace_back(std::move(parameter), value);
    return *this;
  }
  AnimatorState& WriteOnExit(std::string parameter, bool value) {
    onExit.emplace_back(std::move(parameter), value);
    return *this;
  }

  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state lasts no time
  float speed = 1;
  bool loop = false;
  std::vector<std::pair<std::string, bool>> onEnter;
  std::vector<std::pair<std::string, bool>> onExit;
};

class AnimatorTransition {
 public:
  // A bool that must be true, or a trigger that must be set (and is used up).
  AnimatorTransition& When(std::string parameter) {
    return Add({std::move(parameter), AnimatorCondition::Mode::True, 0});
  }
  AnimatorTransition& WhenNot(std::string parameter) {
    return Add({std::move(parameter), AnimatorCondition::Mode::False, 0});
  }
  // A float or int parameter compared with a value.
  AnimatorTransition& When(std::string parameter, Compare compare, float value);
  // Only once the state's normalised time reaches this (1: the end of the clip).
  AnimatorTransition& ExitTime(float normalized) {
    exitTime = normalized;
    return *this;
  }

  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;

 private:
  AnimatorTransition& Add(AnimatorCondition c) {
    conditions.push_back(std::move(c));
    return *this;
  }
};

class AnimatorController {
 public:
  AnimatorController& Float(std::string name, float value = 0);
  AnimatorController& Int(std::string name, int value = 0);
  AnimatorController& Bool(std::string name, bool value = false);
  AnimatorController& Trigger(std::string name);

  AnimatorState& State(std::string name, std::shared_ptr<const AnimationClip> clip = {});
  void SetDefault(std::string_view state);
  // Transitions are tried in the order declared; those from any state come first and never re-enter
  // the state they lead to.
  AnimatorTransition& Transition(std::string_view from, std::string_view to);
  AnimatorTransition& FromAny(std::string_view to);

  int FindState(std::string_view name) const;  // -1 if none
  const std::deque<AnimatorState>& States() const { return states; }
  const std::deque<AnimatorTransition>& Transitions() const { return transitions; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  int DefaultState() const { return defaultState; }

 private:
  int CheckedState(std::string_view name) const;
  AnimatorController& AddParameter(std::string name, ParameterType type, float value);
  std::deque<AnimatorState> states;
  std::deque<AnimatorTransition> transitions;
  std::vector<AnimatorParameter> parameters;
  int defaultState = 0;
};

}  // namespace dravik
