/*
 * Runs one transition at a time as a chain of two coroutines. With a fader present, both
 * transition calls lead to Begin, which refuses the request or replaces the running one, holds the
 * frame rate and starts task_FadeIn. That darkens the group, does the work at black and hands its
 * args to task_FadeOut, which clears the screen and releases the hold. The two task handles and
 * the running priority decide whether a new request gets in.
 */
#include "toolbox/fade/full_screen_fader.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/node.h"
#include "engine/ui/theme.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/screen.h"
#include "toolbox/fade/fade_helper.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/settings/settings.h"
#include "toolbox/ui/brand_title.h"

namespace dravik {
namespace {
// Where the loading screen shows the game's name too, so the one fades into the other.
constexpr float LOGO_RAISE = 360;
}  // namespace

Ref<FullScreenFader> FullScreenFader::Create() {
  auto root = ui::Node::Root("FullScreenFader", SORTING_ORDER);
  // The scene load happens in the middle of task_FadeIn, so the fader has to outlive the scene it
  // was made in.
  World::Get().Scenes().KeepAcrossLoads(root.Obj());
  return root.Obj()->Add<FullScreenFader>();
}

void FullScreenFader::Awake() {
  ui::Node root(OwnerRef());
  group = Owner().GetOrAdd<ui::CanvasGroup>();
  // Starts clear and lets input through; task_FadeIn turns the blocking on and task_FadeOut turns
  // it off again.
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;
  root.Panel("Black", Color::Black()).Fill();
  image = root.Panel("Image", theme::palette::BACKGROUND).Fill().Obj();
  auto logoNode = root.Child("Logo");
  logoNode.Fill();
  BrandTitle(logoNode, LOGO_RAISE);
  logo = logoNode.Obj();
  auto hintNode = root.Child("Hint");
  hintNode.Anchor(Vec2(0.1f, 0.05f), Vec2(0.9f, 0.2f));
  auto style = theme::BodyStyle();
  style.align = HAlign::Center;
  hint = hintNode.With<ui::Text>("", style);
  ShowVisual(FadeVisual::Black, false);
}

bool FullScreenFader::IsTrackScene(std::string_view scene) { return scene.find("track_") != std::string_view::npos; }

bool FullScreenFader::IsFadingIn() { return HasInstance() && Instance()->fadeIn.IsRunning(); }

bool FullScreenFader::IsTransitioning() {
  return HasInstance() && (Instance()->fadeIn.IsRunning() || Instance()->fadeOut.IsRunning());
}

void FullScreenFader::PlugCamera(Ref<IFadeCamera> camera) {
  if (HasInstance()) Instance()->camera = camera;
}

void FullScreenFader::TransitionToScene(std::string scene, std::optional<FadeArgs> args) {
  if (!HasInstance()) {
    Log::Warning(Logs::UI, "no screen fader: loading {} without a fade", scene);
    World::Get().Scenes().Load(std::move(scene));
    return;
  }
  if (!args) {
    args = FadeArgs(DEFAULT_FADE);
    args->DebugDescription = "SceneTransitionDefault";
  }
  // Nothing ranks above Critical, so Begin cannot refuse this call and its result is not needed.
  Instance()->Begin(TransitionPriority::Critical, {}, std::move(scene), std::move(*args));
}

bool FullScreenFader::TransitionWithAction(TransitionPriority priority, std::function<void()> action,
                                           std::optional<FadeArgs> args) {
  if (!HasInstance()) {
    Log::Warning(Logs::UI, "no screen fader: the transition is dropped");
    return false;
  }
  return Instance()->Begin(priority, std::move(action), std::nullopt, args ? std::move(*args) : FadeArgs(DEFAULT_FADE));
}

bool FullScreenFader::Begin(TransitionPriority priority, std::function<void()> action,
                            std::optional<std::string> scene, FadeArgs args) {
  // With High running, a Medium request ends here, while another High one goes on and replaces it.
  if (IsTransitioning() && running > priority) {
    Log::Debug(Logs::UI, "fade \"{}\" refused: a transition of higher priority runs", args.DebugDescription);
    return false;
  }
  // Stop resets the priority and releases the frame rate, so both are set only after it. It raises
  // no events: when one fade replaces another, listeners get a second start without an end
  // between.
  Stop();
  running = priority;
  // Loading paces itself by frames, and a fade must not stutter: neither waits at the idle rate.
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Loading, FramerateManager::Level::Default);
  Log::Debug(Logs::UI, "fade \"{}\" starts", args.DebugDescription);
  onTransitionStateChange.Invoke(scene.has_value(), true);
  fadeIn = StartTask(task_FadeIn(std::move(action), std::move(scene), std::move(args)));
  return true;
}

void FullScreenFader::OnDestroy() {
  Singleton<FullScreenFader>::OnDestroy();
  // A fade cut short by the fader's end must not keep the frame rate up for good.
  if (running != TransitionPriority::None) FramerateManager::ClearFramerateLevel(FramerateManager::Source::Loading);
}

void FullScreenFader::Stop() {
  // The group's alpha is left as it is, so a replacing fade goes on from the darkness already
  // reached.
  fadeIn.Stop();
  fadeOut.Stop();
  running = TransitionPriority::None;
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Loading);
}

// The parameters are taken by value because the coroutine uses them many frames after Begin has
// returned.
Task FullScreenFader::task_FadeIn(std::function<void()> action, std::optional<std::string> scene, FadeArgs args) {
  // Input is blocked from here on, through the pre-delay as well, while nothing is visible yet.
  group->blocksRaycasts = true;
  co_await FadeHelper::WaitForPreDelay(args.PreDelay);
  ShowVisual(args.Visual, scene.has_value());
  onFadePhase.Invoke(FadePhase::ToBlack);
  co_await FadeHelper::FadeIn(group, args.FadeInDuration);
  onFadePhase.Invoke(FadePhase::Black);
  // The view is placed before the hook, the black action and the load run.
  if (args.CameraView && camera) {
    camera->EnterPathState();
    camera->SetView(args.CameraView->position, args.CameraView->forward);
  }
  if (args.OnFadeToBlack) args.OnFadeToBlack();
  if (args.OnBlackAction) co_await args.OnBlackAction();
  // An explicit orientation wins over the one derived from the scene. With landscape racing on,
  // "track_1" gives landscape and "MainMenu" portrait; a fade with neither scene nor orientation
  // leaves the screen as it is.
  if (args.ScreenOrientation) {
    Screen::SetOrientation(*args.ScreenOrientation);
  } else if (scene) {
    bool landscape = IsTrackScene(*scene) && Settings::LandscapeRacing();
    Screen::SetOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
  }
  if (action) action();
  if (scene) {
    auto load = World::Get().Scenes().Load(*scene);
    // The lambda holds its own copy of the load handle, as it is asked again on later frames.
    co_await Until{[load] { return load.IsDone(); }};
  }
  co_await NextFrame{};
  bool isScene = scene.has_value();
  fadeIn = {};  // the fade back's delay already counts as not fading in
  fadeOut = StartTask(task_FadeOut(std::move(args), isScene));
}

Task FullScreenFader::task_FadeOut(FadeArgs args, bool isScene) {
  // The screen stays black and input blocked during this wait, and the transition still counts as
  // running for Begin.
  co_await FadeHelper::WaitForActionDelay(args.CustomFadeOutDelay);
  if (args.OnFadeFromBlack) args.OnFadeFromBlack();
  // Logo, image and hint go before the alpha falls, so only plain black fades away.
  ShowVisual(FadeVisual::Black, false);
  onFadePhase.Invoke(FadePhase::FromBlack);
  co_await FadeHelper::FadeOut(group, args.FadeOutDuration);
  group->blocksRaycasts = false;
  // State is put back before the events below, so a listener that asks finds IsTransitioning
  // false.
  running = TransitionPriority::None;
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Loading);
  fadeOut = {};
  onFadePhase.Invoke(FadePhase::Clear);
  onTransitionStateChange.Invoke(isScene, false);
}

void FullScreenFader::ShowVisual(FadeVisual visual, bool hints) {
  image->SetActive(visual == FadeVisual::Image);
  // The logo shows with the Image visual too, not only with Logo.
  logo->SetActive(visual != FadeVisual::Black);
  hintsOn = hints;
  hint->Owner().SetActive(hints);
  if (hints) {
    // The draw gives 0 to 21 and NextHint adds one before showing, so each hint from 1 to 22 can
    // come first.
    hintIndex = World::Get().Rng().Range(0, HINT_COUNT);
    NextHint();
  }
}

void FullScreenFader::NextHint() {
  // Keeps the index within 1 to HINT_COUNT: 21 becomes 22, and 22 wraps to 1.
  hintIndex = hintIndex % HINT_COUNT + 1;
  hint->SetText(LocalizationHelper::Find(fmt::format("HINT_LOADING_{}", hintIndex)));
  nextHintAt = Time::Realtime() + HINT_SECONDS;
}

void FullScreenFader::Update() {
  if (hintsOn && Time::Realtime() >= nextHintAt) NextHint();
}

}  // namespace dravik
