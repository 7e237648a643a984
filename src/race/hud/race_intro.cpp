/*
 * Flies the camera along authored paths before and around a race. RaceIntroRoot groups the paths
 * by type, chooses the next one and chains them through fades, while the active RaceIntroPath
 * moves the camera in FixedUpdate. Starting a chain puts the game camera in its Path state, and
 * StopIntro returns it to Race. LevelName separately hides the level banner once the countdown
 * begins.
 */
#include "race/hud/race_intro.h"

#include <algorithm>

#include "engine/core/time.h"
#include "frontend/ui/in_game_fader.h"
#include "race/hud/hud_race.h"
#include "simulation/camera/game_camera.h"

namespace dravik {
namespace {

// Componentwise blend, then normalised; the factor is clamped to 0..1.
Quat Blend(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return Normalize(q);
}
// This one does not clamp, so its callers pass a factor already within 0..1.
Vec3 Blend(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

const std::vector<Ref<Object>>& RaceIntroPath::Points() {
  // The children are cached on first use, so points added later are not picked up.
  if (points.empty()) points = Owner().Children();
  return points;
}

void RaceIntroPath::Run(Transition transition) {
  for (auto& o : activeWhileThisActive)
    if (o) o->SetActive(true);
  Points();
  // Lerp remembers where the camera stands so that FixedUpdate can ease from there onto the path;
  // otherwise a lerpTime of 0 puts the camera on the path from the first step.
  if (transition == Transition::Lerp) {
    lerpTime = LERP_DURATION;
    if (auto camera = RaceIntroRoot::CameraObject()) {
      cameraStartPos = camera->Position();
      cameraStartRot = camera->Rotation();
    }
  } else {
    lerpTime = 0;
  }
  // Setting the timer is what starts the movement: FixedUpdate does nothing while it is empty, and
  // Stop empties it again.
  timer = 0;
}

void RaceIntroPath::Stop() {
  timer.reset();
  for (auto& o : activeWhileThisActive)
    if (o) o->SetActive(false);
}

void RaceIntroPath::GetValuesAt(float t, Vec3& position, Quat& rotation) {
  const auto& p = Points();
  float u = std::clamp(t, 0.0f, 1.0f);
  if (p.empty()) {
    position = Vec3(0);
    rotation = Quat(IDENTITY);
  } else if (p.size() == 1) {
    position = p[0]->Position();
    rotation = p[0]->Rotation();
  } else if (p.size() == 2) {
    position = Blend(p[0]->Position(), p[1]->Position(), u);
    rotation = Blend(p[0]->Rotation(), p[1]->Rotation(), t);
  } else {
    // Three points form a quadratic Bezier curve; points after the third are ignored. At u = 0.5
    // the position is a quarter of the first, half of the second and a quarter of the third, so
    // the middle point pulls the camera without being reached in general.
    position = Blend(Blend(p[0]->Position(), p[1]->Position(), u), Blend(p[1]->Position(), p[2]->Position(), u), u);
    rotation = Blend(Blend(p[0]->Rotation(), p[1]->Rotation(), t), Blend(p[1]->Rotation(), p[2]->Rotation(), t), t);
  }
}

void RaceIntroPath::FixedUpdate() {
  if (!timer) return;
  *timer += Time::FixedDelta();
  // The weight of the path against the camera's starting pose: 0 keeps the start, 1 follows the
  // path fully.
  float a = lerpTime <= 0 ? 1 : std::clamp(*timer / lerpTime, 0.0f, 1.0f);
  Vec3 position;
  Quat rotation;
  GetValuesAt(std::clamp(*timer / duration, 0.0f, 1.0f), position, rotation);
  if (auto camera = RaceIntroRoot::CameraObject()) {
    if (lerpTime <= 0) {
      camera->SetPositionAndRotation(position, rotation);
    } else {
      camera->SetPositionAndRotation(cameraStartPos + (position - cameraStartPos) * a, Blend(cameraStartRot, rotation, a));
    }
  }
  // Checked after the camera is placed, so the last step still lands on the end of the path.
  if (*timer >= duration) Stop();
}

Ref<Object> RaceIntroRoot::CameraObject() {
  return GameCamera::HasInstance() ? GameCamera::Instance()->OwnerRef() : Ref<Object>();
}

void RaceIntroRoot::Start() {
  auto all = Owner().GetAllInChildren<RaceIntroPath>(true);
  for (auto type : {RaceIntroPath::Type::Environment, RaceIntroPath::Type::Cars, RaceIntroPath::Type::Finish}) {
    auto& list = paths[type];
    for (auto& path : all)
      if (path->pathType == type) list.push_back(path);
  }
}

bool RaceIntroRoot::HasPath(RaceIntroPath::Type type) const {
  auto found = paths.find(type);
  return found != paths.end() && !found->second.empty();
}

// Paths are refused only in the tutorial; with no race at all they are allowed.
bool RaceIntroRoot::AllowPaths() {
  auto* race = HudRace::Current();
  return !(race && race->ActiveMode() == GameMode::FTUE);
}

void RaceIntroRoot::ShowPath(RaceIntroPath::Type pathType, RaceIntroPath::Transition transition, PathEndMode endMode,
                             bool finishActivePath) {
  if (!AllowPaths() || !HasPath(pathType)) return;
  // The options are stored before the check for a running chain, so whichever branch follows, the
  // next RunNextPath reads the new ones.
  pathOptions = paths[pathType];
  pathEndMode = endMode;
  pathTransition = transition;
  if (pathTaskStarted) {
    // The running path ends as it would; the next one comes from the new options.
    if (finishActivePath || isFadingNextPath) return;
    pathTask.Stop();
    FadeToNext();
    return;
  }
  pathTaskStarted = true;
  pathTask = StartTask(RunNextPath());
  // Reached only when a chain starts. pathTaskStarted then stays set until StopIntro, even after a
  // path that ends in Stop mode.
  if (GameCamera::HasInstance()) GameCamera::Instance()->SetState(GameCamera::State::Path);
}

Task RaceIntroRoot::RunNextPath() {
  isFadingNextPath = false;
  if (activePath) activePath->Stop();
  int next = pathSelectionIndex + 1;
  // The index wraps, so three options play as 0, 1, 2, 0. It carries over to a new list, where an
  // index past the end also falls back to 0.
  pathSelectionIndex = next < static_cast<int>(pathOptions.size()) ? next : 0;
  activePath = pathOptions[pathSelectionIndex];
  if (!activePath) co_return;
  activePath->Run(pathTransition);
  // In Stop mode no successor is scheduled, but FixedUpdate still carries this path to its end.
  if (pathEndMode == PathEndMode::Stop) co_return;
  // The fade begins before the path is over, so the camera is still moving as the screen darkens.
  co_await Seconds{activePath->duration - FADE_SECONDS};
  FadeToNext();
}

void RaceIntroRoot::FadeToNext() {
  // Marks the time until RunNextPath clears it; a ShowPath call in between only swaps the options
  // and does not start a second fade.
  isFadingNextPath = true;
  if (!InGameFader::HasInstance()) {
    pathTask = StartTask(RunNextPath());
    return;
  }
  InGameFader::Instance()->TransitionWithAction(
      [] {
        // The root may be gone by the time the fader runs this, so it is looked up again rather
        // than captured.
        if (!HasInstance()) return;
        auto& self = *Instance();
        self.pathTask = self.StartTask(self.RunNextPath());
      },
      FadeArgs(FADE_SECONDS));
}

void RaceIntroRoot::StopIntro(std::function<void()> onTransitionDone) {
  // With no intro running the callback is called at once, without a fade.
  if (!pathTaskStarted) {
    if (onTransitionDone) onTransitionDone();
    return;
  }
  pathTask.Stop();
  pathTaskStarted = false;
  if (activePath) activePath->Stop();
  activePath = {};
  // The camera changes state before the caller's callback, so that callback already finds it in
  // Race. With a fader both happen inside the transition, otherwise immediately.
  auto atBlack = [done = std::move(onTransitionDone)] {
    if (GameCamera::HasInstance()) GameCamera::Instance()->SetState(GameCamera::State::Race);
    if (done) done();
  };
  if (InGameFader::HasInstance())
    InGameFader::Instance()->TransitionWithAction(atBlack, FadeArgs(FADE_SECONDS));
  else
    atBlack();
}

void LevelName::Start() {
  if (levelNameRoot) levelNameRoot->SetActive(true);
  hidden = false;
}

void LevelName::Update() {
  auto* race = HudRace::Current();
  if (hidden || !levelNameRoot || !levelNameRoot->ActiveSelf() || !race || race->SessionState() < HudRace::State::Countdown) return;
  // Set before the delay starts, so later frames do not launch the task again.
  hidden = true;
  // The banner is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // while a capture would vanish with this temporary lambda at the first wait.
  StartTask([](Ref<Object> banner) -> Task {
    co_await Seconds{0.5f};
    if (banner) banner->SetActive(false);
  }(levelNameRoot));
}

}  // namespace dravik
