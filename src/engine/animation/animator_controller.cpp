/*
 * Builds the lists of parameters, states and transitions that make up a state machine. Callers
 * name states by string, while transitions and the default state hold indices into the state list.
 * A name is resolved during the call that mentions it, so a state has to be declared before a
 * transition or SetDefault refers to it; an unknown one throws EngineError.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace dravik {

// The parameter name is stored without a lookup, so unlike a state it may be declared after the
// transition that tests it.
AnimatorTransition& AnimatorTransition::When(std::string parameter, Compare compare, float value) {
  using Mode = AnimatorCondition::Mode;
  Mode mode = compare == Compare::Greater  ? Mode::Greater
              : compare == Compare::Less   ? Mode::Less
              : compare == Compare::Equals ? Mode::Equals
                                           : Mode::NotEqual;
  return Add({std::move(parameter), mode, value});
}

AnimatorController& AnimatorController::AddParameter(std::string name, ParameterType type, float value) {
  // One list holds all the types, so a Float and a Bool cannot share a name.
  for (auto& p : parameters)
    if (p.name == name) throw EngineError(fmt::format("animator: parameter '{}' declared twice", name));
  parameters.push_back({std::move(name), type, value});
  return *this;
}

AnimatorController& AnimatorController::Float(std::string name, float value) {
  return AddParameter(std::move(name), ParameterType::Float, value);
}
AnimatorController& AnimatorController::Int(std::string name, int value) {
  return AddParameter(std::move(name), ParameterType::Int, static_cast<float>(value));
}
AnimatorController& AnimatorController::Bool(std::string name, bool value) {
  return AddParameter(std::move(name), ParameterType::Bool, value ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::Trigger(std::string name) {
  return AddParameter(std::move(name), ParameterType::Trigger, 0);
}

AnimatorState& AnimatorController::State(std::string name, std::shared_ptr<const AnimationClip> clip) {
  if (FindState(name) >= 0) throw EngineError(fmt::format("animator: state '{}' declared twice", name));
  // A deque keeps references to its elements valid as more are added at the end, so the returned
  // state can still be configured after later State calls.
  return states.emplace_back(std::move(name), std::move(clip));
}

void AnimatorController::SetDefault(std::string_view state) { defaultState = CheckedState(state); }

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::CheckedState(std::string_view name) const {
  int i = FindState(name);
  if (i < 0) throw EngineError(fmt::format("animator: no state '{}'", name));
  return i;
}

AnimatorTransition& AnimatorController::Transition(std::string_view from, std::string_view to) {
  auto& t = transitions.emplace_back();
  t.from = CheckedState(from);
  t.to = CheckedState(to);
  return t;
}

AnimatorTransition& AnimatorController::FromAny(std::string_view to) {
  auto& t = transitions.emplace_back();
  // Real indices start at 0, so -1 cannot be mistaken for a state.
  t.from = -1;
  t.to = CheckedState(to);
  return t;
}

}  // namespace dravik
