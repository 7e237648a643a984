/*
 * Plays an AnimatorController's states on an object. Each Advance moves the state's time, writes
 * the clip's pose, fires the events passed and then tests the transitions, in that order, so
 * handlers see the new pose and events are not lost to a state change. Tracks are bound once per
 * controller to shared bindings, which also remember the pose Rebind restores. Hooks and event
 * handlers may destroy the animator or switch its state, so code that calls them checks a weak
 * handle and the entries counter before it goes on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dravik {
namespace {

bool IsPosition(Channel c) { return c >= Channel::PositionX && c <= Channel::PositionZ; }
bool IsRotation(Channel c) { return c >= Channel::RotationX && c <= Channel::RotationZ; }
bool IsScale(Channel c) { return c >= Channel::ScaleX && c <= Channel::ScaleZ; }
// Position, rotation and scale each take three consecutive channels, so the remainder is the axis:
// ScaleY is 7 places after PositionX, and 7 % 3 = 1, which is Y. Means nothing for Active and
// Property.
int Axis(Channel c) { return (static_cast<int>(c) - static_cast<int>(Channel::PositionX)) % 3; }

// Active flags step: the last key at or before the time holds.
float Stepped(const Curve& curve, float t) {
  const auto& keys = curve.Keys();
  if (keys.empty()) return 0;
  // Before the first key its value already holds. With keys 0.2 = on and 0.5 = off, times 0 and
  // 0.4 give on, and 0.5 gives off. The early break needs keys sorted by time.
  float v = keys.front().value;
  for (auto& k : keys) {
    if (k.time > t) break;
    v = k.value;
  }
  return v;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller = std::move(c);
  // Each animator has its own copy, so animators sharing a controller do not share parameter
  // values.
  parameters = controller ? controller->Parameters() : std::vector<AnimatorParameter>{};
  bindings.clear();
  clipBindings.clear();
  bound = false;
  // With no state entered, the next EnsureStarted binds the tracks and enters the default state.
  // The pose the old controller left is not put back; Rebind does that.
  state = -1;
  if (controller && controller->States().empty()) throw EngineError("animator: a controller needs a state");
}

uint32_t Animator::Hash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  // The cast keeps the hash the same whether char is signed or not, and the multiplication wraps
  // at 32 bits.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// Parameters.

const AnimatorParameter* Animator::Find(std::string_view name) const {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// The setters' lookup: a missing name or a wrong type is logged and gives null, and the setter
// then does nothing. The getters use the silent overload, which ignores the type.
AnimatorParameter* Animator::Find(std::string_view name, ParameterType type) {
  for (auto& p : parameters)
    if (p.name == name) {
      if (p.type == type) return &p;
      Log::Warning("Animation", "{}: parameter '{}' is of another type", Owner().Name(), name);
      return nullptr;
    }
  Log::Warning("Animation", "{}: no parameter '{}'", Owner().Name(), name);
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  // Stays set until a transition that tests it is taken or ResetTrigger clears it, so a trigger
  // set early waits.
  if (auto* p = Find(name, ParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = Find(name, ParameterType::Trigger)) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = Find(name, ParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* p = Find(name, ParameterType::Int)) p->value = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = Find(name, ParameterType::Float)) p->value = value;
}
bool Animator::GetBool(std::string_view name) const {
  auto* p = Find(name);
  return p && p->value != 0;
}
int Animator::GetInteger(std::string_view name) const {
  auto* p = Find(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(std::string_view name) const {
  auto* p = Find(name);
  return p ? p->value : 0;
}
bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

void Animator::WriteParameters(const std::vector<std::pair<std::string, bool>>& writes) {
  for (auto& [name, value] : writes) SetBool(name, value);
}

// States.

const AnimatorState* Animator::Current() const {
  return controller && state >= 0 ? &controller->States()[static_cast<size_t>(state)] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  auto* s = Current();
  return s ? s->name : none;
}

float Animator::ClipLength() const {
  auto* s = Current();
  return s && s->clip ? s->clip->Length() : 0;
}

float Animator::NormalizedTime() const {
  float len = ClipLength();
  // Not wrapped for loops: 3 s into a 2 s clip gives 1.5. A state without a clip, or with an empty
  // one, counts as finished, so an exit time of up to 1 passes at once.
  return len > 0 ? time / len : 1;
}

void Animator::OnStateEnter(std::string_view s, Callback<> hook) { enterHooks[std::string(s)] += std::move(hook); }
void Animator::OnStateExit(std::string_view s, Callback<> hook) { exitHooks[std::string(s)] += std::move(hook); }

void Animator::EnsureStarted() {
  if (!controller) return;
  // Binding comes first because Enter samples the pose through the clip's bindings.
  if (!bound) Bind();
  if (state < 0) Enter(controller->DefaultState(), 0, false);
}

// Leaves the old state while it is still current, then makes the new one current before its own
// writes and hooks run. Hooks therefore see the matching state name.
void Animator::Enter(int next, float at, bool fromPlay) {
  auto self = WeakHandle::Of(this);
  if (auto* old = Current()) {
    WriteParameters(old->onExit);
    if (auto it = exitHooks.find(old->name); it != exitHooks.end()) it->second.Invoke();
    if (!self.IsAlive()) return;
  }
  state = next;
  time = std::max(0.0f, at);
  // Marks that events at time 0 are still to fire; a plain start position above 0 has none owed.
  fresh = time == 0;
  ended = false;
  // If an enter hook starts another state, entries moves on and this call stops below, leaving the
  // pose and events to the later entry.
  uint64_t serial = ++entries;
  auto* s = Current();
  WriteParameters(s->onEnter);
  if (auto it = enterHooks.find(s->name); it != enterHooks.end()) it->second.Invoke();
  // Play does its own sampling and leaves fresh set, so events at time 0 fire in the first Advance
  // that moves time.
  if (!self.IsAlive() || serial != entries || fromPlay) return;
  Sample();
  fresh = false;
  // An empty span with its start included fires just the events that lie exactly at the entry
  // time.
  Fire(time, time, true);
}

void Animator::Play(std::string_view name, float normalizedTime) {
  if (!controller) return;
  int index = controller->FindState(name);
  if (index < 0) {
    Log::Warning("Animation", "{}: no state '{}' to play", Owner().Name(), name);
    return;
  }
  EnsureStarted();
  auto self = WeakHandle::Of(this);
  uint64_t before = entries;
  auto& target = controller->States()[static_cast<size_t>(index)];
  float len = target.clip ? target.clip->Length() : 0;
  Enter(index, Clamp01(normalizedTime) * len, true);
  // More than one entry means a hook has moved on to another state, which must not be held as if
  // it were the one asked for.
  if (!self.IsAlive() || entries != before + 1) return;
  if (IsActiveAndEnabled()) {
    Sample();
    // The next Advance shows this pose again without moving time, so the first frame drawn is the
    // requested one and not one frame later.
    holdOnce = true;
  }
}

void Animator::ResetToDefaultState() {
  if (!controller) return;
  EnsureStarted();
  Enter(controller->DefaultState(), 0, false);
}

void Animator::Rebind() {
  if (!controller) return;
  // Every driven property back to how it was found, then a fresh start.
  std::map<Object*, Vec3> eulers;
  // Bindings whose object was never found, or no longer exists, have nothing to restore. This must
  // run before the bindings are cleared, since they hold the original values.
  for (auto& b : bindings) {
    Object* o = b.target.Get();
    if (!o) continue;
    if (IsPosition(b.channel)) {
      Vec3 p = o->LocalPosition();
      p[Axis(b.channel)] = b.bindValue;
      o->SetLocalPosition(p);
    } else if (IsScale(b.channel)) {
      Vec3 s = o->LocalScale();
      s[Axis(b.channel)] = b.bindValue;
      o->SetLocalScale(s);
    } else if (IsRotation(b.channel)) {
      o->SetLocalEulerAngles(b.bindEuler);
    } else if (b.channel == Channel::Active) {
      o->SetActive(b.bindValue > 0.5f);
    } else if (b.access) {
      b.access->set(*o, b.bindValue);
    }
  }
  // Parameters return to the controller's initial values, so triggers and flags set so far are
  // lost.
  parameters = controller->Parameters();
  bindings.clear();
  clipBindings.clear();
  bound = false;
  state = -1;
  holdOnce = false;
  EnsureStarted();
}

// Bindings and poses.

int Animator::BindingFor(const ClipTrack& track) {
  // Tracks of different clips that drive the same property share one binding, so its original
  // value is recorded once and not taken again from a pose already animated.
  for (size_t i = 0; i < bindings.size(); ++i) {
    auto& b = bindings[i];
    if (b.path == track.path && b.channel == track.channel && b.type == track.type && b.property == track.property)
      return static_cast<int>(i);
  }
  Binding b{track.path, track.channel, track.type, track.property, {}, nullptr, 0, Vec3{0}};
  if (track.channel == Channel::Property) {
    // An unknown property is warned about here, once, rather than each frame; the binding stays,
    // without an access, and is passed over.
    b.access = AnimatedProperties::Find(track.type, track.property);
    if (!b.access) Log::Warning("Animation", "no animated property {}.{}", track.type, track.property);
  }
  bindings.push_back(std::move(b));
  return static_cast<int>(bindings.size() - 1);
}

void Animator::Bind() {
  bound = true;
  for (auto& s : controller->States()) {
    // Several states may use one clip; it is bound once. The indices run parallel to the clip's
    // tracks, which Sample depends on.
    if (!s.clip || clipBindings.contains(s.clip.get())) continue;
    auto& indices = clipBindings[s.clip.get()];
    for (auto& t : s.clip->Tracks()) indices.push_back(BindingFor(t));
  }
}

void Animator::Sample() {
  auto* s = Current();
  if (!s || !s->clip) return;
  float len = s->clip->Length();
  // A loop wraps, so 2.5 s in a 2 s clip samples 0.5, and exactly 2 s samples 0. Other clips hold
  // their last pose.
  float t = len <= 0 ? 0 : s->loop ? std::fmod(time, len) : std::min(time, len);
  auto& tracks = s->clip->Tracks();
  auto& indices = clipBindings[s->clip.get()];
  std::vector<std::pair<Object*, Vec3>> eulers;
  for (size_t i = 0; i < tracks.size() && i < indices.size(); ++i) {
    auto& b = bindings[static_cast<size_t>(indices[i])];
    if (!b.target) {
      // Found when it first exists; its pose then is the one Rebind returns to.
      b.target = b.path.empty() ? OwnerRef() : Owner().Find(b.path);
      Object* o = b.target.Get();
      if (!o) continue;
      if (IsPosition(b.channel))
        b.bindValue = o->LocalPosition()[Axis(b.channel)];
      else if (IsScale(b.channel))
        b.bindValue = o->LocalScale()[Axis(b.channel)];
      else if (IsRotation(b.channel))
        b.bindEuler = o->LocalEulerAngles();
      else if (b.channel == Channel::Active)
        b.bindValue = o->ActiveSelf() ? 1.0f : 0.0f;
      else if (b.access)
        b.bindValue = b.access->get(*o).value_or(0);
    }
    Object& o = *b.target;
    const Curve& curve = tracks[i].curve;
    if (IsPosition(b.channel)) {
      // The binding is resolved before this skip, so Rebind can still return the object to where
      // it started.
      if (rootMotion && b.path.empty()) continue;  // moved by Advance
      Vec3 p = o.LocalPosition();
      p[Axis(b.channel)] = curve.Evaluate(t);
      o.SetLocalPosition(p);
    } else if (IsScale(b.channel)) {
      Vec3 sc = o.LocalScale();
      sc[Axis(b.channel)] = curve.Evaluate(t);
      o.SetLocalScale(sc);
    } else if (IsRotation(b.channel)) {
      // The three angles are put together from the bound pose, so that reading angles back from a
      // rotation (which can come back as another triple) never creeps in.
      auto it = std::find_if(eulers.begin(), eulers.end(), [&](auto& e) { return e.first == &o; });
      // Starting from the bound angles keeps axes without a curve as they were: bound at (0, 90,
      // 0) with only RotationX at 30, the object gets (30, 90, 0).
      if (it == eulers.end()) it = eulers.insert(eulers.end(), {&o, b.bindEuler});
      it->second[Axis(b.channel)] = curve.Evaluate(t);
    } else if (b.channel == Channel::Active) {
      o.SetActive(Stepped(curve, t) > 0.5f);
    } else if (b.access) {
      b.access->set(o, curve.Evaluate(t));
    }
  }
  // Written after all tracks, so each object is turned once, with all its axes in place.
  for (auto& [o, e] : eulers) o->SetLocalEulerAngles(e);
}

float Animator::RootValue(const Curve& curve, float t) const {
  float len = ClipLength();
  auto* s = Current();
  if (len <= 0 || !s->loop) return curve.Evaluate(std::min(t, len));
  // Whole passes add up, so a looping walk goes on instead of jumping back. For a straight curve
  // from 0 to 3 over 2 s, t = 5 gives k = 2, 1.5 within the pass plus 2 * 3, so 7.5.
  float k = std::floor(t / len);
  return curve.Evaluate(t - k * len) + k * (curve.Evaluate(len) - curve.Evaluate(0));
}

// Events.

void Animator::Fire(float from, float to, bool inclusive) {
  auto* s = Current();
  if (!s) return;
  auto self = WeakHandle::Of(this);
  uint64_t serial = entries;
  std::string stateName = s->name;
  // True once a handler has destroyed the animator or entered a state, even the same one again;
  // the remaining events of this span are then dropped.
  auto stopped = [&] { return !self.IsAlive() || serial != entries; };
  auto emit = [&](const std::string& name) {
    onEvent.Invoke(name);
    if (!self.IsAlive()) return;
    for (auto& r : Owner().GetAll<AnimationEventReceiver>())
      CatchAtEdge("animation event", [&] { r->OnAnimationEvent(name); });
  };
  auto emitEnd = [&] {
    onClipEnd.Invoke(stateName);
    if (!self.IsAlive()) return;
    for (auto& r : Owner().GetAll<AnimationEventReceiver>())
      CatchAtEdge("animation end", [&] { r->OnAnimationEnd(stateName); });
  };
  // The span leaves out its start and includes its end, so an event on the border of two frames
  // fires once: at 0.2 it belongs to 0.1–0.2 and not to 0.2–0.3. The inclusive case adds the start
  // for a fresh state.
  auto due = [&](float te) { return (te > from || (inclusive && te >= from)) && te <= to; };

  float len = ClipLength();
  if (len <= 0) {
    // Without a length the end is reported once per entry; Enter clears the flag.
    if (!ended) {
      ended = true;
      emitEnd();
    }
    return;
  }
  // A copy: a handler may replace the controller.
  auto clip = s->clip;
  if (!s->loop) {
    for (auto& e : clip->Events()) {
      if (due(e.time)) emit(e.name);
      if (stopped()) return;
    }
    // Time stays at the end from here on, so the flag keeps the end from being reported each
    // frame.
    if (!ended && to >= len) {
      ended = true;
      emitEnd();
    }
    return;
  }
  // Every pass the frame covered, in order, so a long frame misses nothing (at most 100 passes).
  auto k0 = static_cast<int64_t>(std::floor(from / len));
  // With a 2 s clip and a frame from 1.5 to 4.5, passes 0 to 2 are walked: an event at 1 fires
  // once, at 3, and the ends at 2 and 4 are both reported.
  auto k1 = static_cast<int64_t>(std::floor(to / len));
  // After a very long frame the oldest passes are the ones dropped.
  k0 = std::max(k0, k1 - 100);
  for (int64_t k = k0; k <= k1; ++k) {
    float base = static_cast<float>(k) * len;
    for (auto& e : clip->Events()) {
      if (due(base + e.time)) emit(e.name);
      if (stopped()) return;
    }
    float end = base + len;
    if (end > from && end <= to) emitEnd();
    if (stopped()) return;
  }
}

// Transitions.

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  // All conditions must hold, and an unknown parameter fails. An empty list holds, which lets a
  // transition depend on its exit time alone.
  for (auto& c : t.conditions) {
    auto* p = Find(c.parameter);
    if (!p) return false;
    bool ok = false;
    switch (c.mode) {
      case Mode::True: ok = p->value != 0; break;
      case Mode::False: ok = p->value == 0; break;
      case Mode::Greater: ok = p->value > c.value; break;
      case Mode::Less: ok = p->value < c.value; break;
      case Mode::Equals: ok = std::abs(p->value - c.value) < 1e-6f; break;
      case Mode::NotEqual: ok = std::abs(p->value - c.value) >= 1e-6f; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransition() {
  // The first pass takes transitions from any state (from is -1), except those into the current
  // state, which would otherwise restart it; the second takes the current state's own. Within a
  // pass the controller's order decides.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : controller->Transitions()) {
      if (pass == 0 ? (t.from != -1 || t.to == state) : t.from != state) continue;
      // Normalized time keeps growing in a loop, so once an exit time of 0.9 is reached it stays
      // met in later passes.
      if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Only the triggers tested by the transition taken are used up. They are cleared before
      // Enter, so a hook that sets one again keeps it for the next transition.
      for (auto& c : t.conditions)
        for (auto& p : parameters)
          if (p.name == c.parameter && p.type == ParameterType::Trigger) p.value = 0;
      Enter(t.to, 0, false);
      // At most one transition per call; the new state's transitions wait for the next Advance.
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!controller) return;
  auto self = WeakHandle::Of(this);
  EnsureStarted();
  if (!self.IsAlive() || state < 0) return;
  // The held frame also skips events and transitions.
  if (holdOnce) {
    holdOnce = false;
    Sample();
    return;
  }
  auto* s = Current();
  float len = ClipLength();
  float from = time;
  // With a negative speed time stops at 0 and does not wrap round to the clip's end.
  time = std::max(0.0f, time + seconds * speed * s->speed);
  // Frame times summed in floats fall just short of the end; a tenth of a millisecond counts as there.
  if (!s->loop && len > 0 && time >= len - 1e-4f) time = len;
  if (rootMotion && s->clip) {
    Vec3 delta{0};
    // Root motion moves the object by the difference between two curve values, so it adds to
    // wherever the object stands instead of placing it.
    for (auto& track : s->clip->Tracks())
      if (track.path.empty() && IsPosition(track.channel))
        delta[Axis(track.channel)] = RootValue(track.curve, time) - RootValue(track.curve, from);
    Owner().Translate(delta);
  }
  Sample();
  // Taken and cleared before Fire, because a handler may call Play, which sets fresh anew for its
  // own state.
  bool inclusive = fresh;
  fresh = false;
  uint64_t serial = entries;
  Fire(from, time, inclusive);
  // After a handler's state change, the transitions are left until the new state has had its own
  // Advance.
  if (!self.IsAlive() || serial != entries) return;
  TryTransition();
}

// The default state is entered here if nothing started it earlier, so enter hooks added later miss
// that first entry.
void Animator::Awake() { EnsureStarted(); }

void Animator::Update() { Advance(unscaled ? Time::UnscaledDelta() : Time::Delta()); }

}  // namespace dravik
