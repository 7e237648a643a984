// The race intro: while the racers load and until the countdown, the race camera flies short camera
// paths of the track, first ones that show the surroundings, then, once the racers are in, ones that
// show the cars. Paths of a kind play in turn, each joined to the next by a quick fade through black;
// the countdown ends the intro with a fade back to the race camera. The tutorial races have none.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/task.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RaceIntroPath : public Component {
 public:
  static constexpr float LERP_DURATION = 0.5f;  // seconds
  enum class Type { Environment = 0, Cars = 1, Finish = 2 };
  enum class Transition { Instant = 0, Lerp = 1 };

  Type pathType = Type::Environment;
  float duration = 1;  // seconds
  std::vector<Ref<Object>> activeWhileThisActive;

  // The control points: the path's children, in order, taken once.
  const std::vector<Ref<Object>>& Points();
  void Run(Transition transition);
  void Stop();
  bool Running() const { return timer.has_value(); }
  // The pose at t (0..1): a line for two points, a quadratic curve through the first three.
  void GetValuesAt(float t, Vec3& position, Quat& rotation);

  void FixedUpdate() override;

 private:
  std::optional<float> timer;
  float lerpTime = 0;
  Vec3 cameraStartPos{0};
  Quat cameraStartRot{IDENTITY};
  std::vector<Ref<Object>> points;
};

class RaceIntroRoot final : public Singleton<RaceIntroRoot> {
 public:
  enum class PathEndMode { FadeNext = 0, Stop = 1 };
  static constexpr float FADE_SECONDS = 0.2f;

  // The object the intro moves: the race camera's, when one exists.
  static Ref<Object> CameraObject();

  void ShowPath(RaceIntroPath::Type pathType, RaceIntroPath::Transition transition, PathEndMode endMode, bool finishActivePath);
  void StopIntro(std::function<void()> onTransitionDone = {});
  bool HasPath(RaceIntroPath::Type type) const;
  static bool AllowPaths();
  Ref<RaceIntroPath> ActivePath() const { return activePath; }

  void Start() override;

 private:
  Task RunNextPath();
  void FadeToNext();

  std::vector<Ref<RaceIntroPath>> pathOptions;
  Ref<RaceIntroPath> activePath;
  TaskHandle pathTask;
  bool pathTaskStarted = false, isFadingNextPath = false;
  int pathSelectionIndex = -1;
  PathEndMode pathEndMode = PathEndMode::FadeNext;
  RaceIntroPath::Transition pathTransition = RaceIntroPath::Transition::Instant;
  std::map<RaceIntroPath::Type, std::vector<Ref<RaceIntroPath>>> paths;
};

// The track-name banner: hidden half a second after the countdown starts, once a race.
class LevelName : public Component {
 public:
  Ref<Object> levelNameRoot;
  void Start() override;
  void Update() override;

 private:
  bool hidden = false;
};

}  // namespace dravik
