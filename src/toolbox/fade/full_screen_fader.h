// The full-screen fader: scene changes and other screen-covering work happen behind black. A fade runs
// to black, calls OnFadeToBlack, runs the black action and then the work (a scene load), waits for
// CustomFadeOutDelay, calls OnFadeFromBlack and fades back. Scene changes show a cycling loading hint
// and turn the screen: landscape for track scenes when the player races in landscape, else portrait.
//
//   FullScreenFader::TransitionToScene("MainMenu");
//   FullScreenFader::TransitionWithAction(TransitionPriority::Medium, [this] { Rebuild(); }, FadeArgs(0.3f));
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "toolbox/core/singleton.h"
#include "toolbox/fade/fade_args.h"
#include "toolbox/fade/fade_camera.h"

namespace dravik {

// A transition is refused while one of higher priority runs; one of lower or equal priority is replaced.
enum class TransitionPriority { None = 0, Low = 1, Medium = 2, High = 3, Critical = 4 };

// The stretches of a transition: the fade to black runs, the screen is black (the work and the wait),
// the fade back runs, the screen is clear.
enum class FadePhase { ToBlack, Black, FromBlack, Clear };

class FullScreenFader : public Singleton<FullScreenFader> {
 public:
  static constexpr int SORTING_ORDER = 15000;
  static constexpr float DEFAULT_FADE = 0.25f;  // seconds each way
  static constexpr int HINT_COUNT = 22;         // "HINT_LOADING_1" .. "HINT_LOADING_22"
  static constexpr float HINT_SECONDS = 3.5f;   // real seconds each hint shows

  // (is a scene transition, is transitioning): true when a fade starts, false once the fade back ended.
  static inline Event<bool, bool> onTransitionStateChange;
  // Each stretch of a transition as it begins, for those who time the work behind the fade.
  static inline Event<FadePhase> onFadePhase;

  // Makes the fader's overlay canvas, kept across scene loads.
  static Ref<FullScreenFader> Create();

  // Loads the scene as the only one behind a fade, at critical priority (0.25 s each way without args).
  // Without a fader the scene loads at once.
  static void TransitionToScene(std::string scene, std::optional<FadeArgs> args = std::nullopt);
  // Runs the action at black. False when refused (a higher-priority transition runs, or no fader).
  static bool TransitionWithAction(TransitionPriority priority, std::function<void()> action,
                                   std::optional<FadeArgs> args = std::nullopt);

  // The camera that fades with a CameraView place; it must be a component. It unplugs itself by being
  // destroyed; a null camera unplugs. Without a fader nothing is kept.
  static void PlugCamera(Ref<IFadeCamera> camera);

  // The fade to black (and the work at black) runs; false while the fade back waits for its delay.
  static bool IsFadingIn();
  static bool IsTransitioning();
  // Scenes whose name holds "track_" are races.
  static bool IsTrackScene(std::string_view scene);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Begin(TransitionPriority priority, std::function<void()> action, std::optional<std::string> scene,
             FadeArgs args);
  void Stop();
  Task task_FadeIn(std::function<void()> action, std::optional<std::string> scene, FadeArgs args);
  Task task_FadeOut(FadeArgs args, bool isScene);
  void ShowVisual(FadeVisual visual, bool hints);
  void NextHint();

  Ref<ui::CanvasGroup> group;
  Ref<IFadeCamera> camera;
  Ref<Object> logo;
  Ref<Object> image;
  Ref<ui::Text> hint;
  TaskHandle fadeIn;
  TaskHandle fadeOut;
  TransitionPriority running = TransitionPriority::None;
  bool hintsOn = false;
  int hintIndex = 0;
  double nextHintAt = 0;
};

}  // namespace dravik
