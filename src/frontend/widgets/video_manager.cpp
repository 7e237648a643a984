/*
 * Plays a film on its own canvas above the pages. PlayVideo shows the canvas, pauses the music and
 * starts a task that loads the clip and sets the player going, while Update fires the timed events
 * as the film nears its end. The film's end, a tap with dev features on and a failed load all lead
 * to StopVideo, which undoes what PlayVideo set and runs the events still left. An enabled canvas
 * is what counts as playing, so loading does too.
 */
#include "frontend/widgets/video_manager.h"

#include "audio/music_player.h"
#include "engine/ui/theme.h"
#include "frontend/ui/sort_layers.h"
#include "frontend/widgets/loading_spinner.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/core/global_data.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/graphics/framerate_manager.h"

namespace dravik {

Ref<VideoManager> VideoManager::Create() {
  auto root = ui::Node::Root("VideoManager", GetSortOrder(SortId::VideoPlayer));
  // Inactive until it hangs under the persistent object, so Awake and its Build run with the
  // hierarchy in place.
  root.Obj()->SetActive(false);
  auto keep = GlobalData::CreatePersistentObject("Video");
  root.Obj()->SetParent(keep, false);
  auto manager = root.With<VideoManager>();
  root.Obj()->SetActive(true);
  return manager;
}

void VideoManager::Build() {
  ui::Node root(OwnerRef());
  root.Fill();
  canvas = Owner().Get<ui::Canvas>();
  // Black bars around the film, and a tap anywhere on it.
  auto back = root.Panel("Backdrop", Color::Black());
  back.Fill();
  auto tap = back.With<ui::Button>();
  tap->onClick->Add(Bind(&VideoManager::OnClick_Video));
  auto picture = root.Child("Video");
  picture.Fill();
  videoTexture = picture.With<ui::RawImage>();
  videoTexture->SetRaycastTarget(false);
  fitter = picture.With<ui::AspectRatioFitter>();
  fitter->mode = ui::AspectMode::FitInParent;
  // A portrait shape to start with; task_PrepareVideo replaces it with the clip's own ratio.
  fitter->aspectRatio = 9.0f / 16.0f;
  videoPlayer = root.Add<VideoPlayer>("Player");
  auto spin = LoadingSpinner(root, "Spinner", 32);
  spin.Free().Anchor(ui::Align::Center).Size(200, 60);
  spinner = spin.Obj();
  auto debug = root.Row("DebugButtons", {.gap = theme::GAP, .padding = ui::Padding::All(theme::MARGIN)});
  debug.Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).FullWidth(theme::BUTTON_HEIGHT + 2 * theme::MARGIN);
  theme::QuietButton(debug, "AspectNarrow", "VIDEO_DEBUG_NARROW", Bind([this] { OnClick_AspectRatioChange(-0.05f); }));
  theme::QuietButton(debug, "AspectWide", "VIDEO_DEBUG_WIDE", Bind([this] { OnClick_AspectRatioChange(0.05f); }));
  debugButtonRoot = debug.Obj();
}

void VideoManager::Awake() {
  Build();
  debugButtonRoot->SetActive(PlatformHelper::EnableDev());
  videoPlayer->onEnded.Add(Bind([this] { StopVideo(); }));
  // Hide rather than StopVideo: no film has run, so there is no music to resume and no event to
  // run.
  Hide();
}

bool VideoManager::Playing() const { return canvas && canvas->Enabled(); }

void VideoManager::PlayVideo(std::string videoAddress, std::vector<VideoEvent> events) {
  videoEvents = std::move(events);
  spinner->SetActive(true);
  canvas->SetEnabled(true);
  MusicPlayer::Pause();
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Video, FramerateManager::Level::Default);
  // Drops the load of an earlier film, so its clip cannot turn up late and replace the new one.
  prepare.Stop();
  prepare = StartTask(task_PrepareVideo(std::move(videoAddress)));
}

void VideoManager::StopVideo() {
  prepare.Stop();
  Hide();
  MusicPlayer::Resume();
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Video);
  // Taken out first: an action may start the next film.
  auto pending = std::exchange(videoEvents, std::nullopt);
  // A second stop finds the list already taken, so no action runs twice.
  if (!pending) return;
  // Events the film never reached run now, so a film that is skipped or missing still triggers
  // what depends on it.
  for (auto& e : *pending)
    if (e.action) e.action();
}

void VideoManager::Hide() {
  if (canvas) canvas->SetEnabled(false);
  if (videoPlayer) {
    videoPlayer->Stop();
    videoPlayer->SetEnabled(false);
  }
  if (videoTexture) videoTexture->ShowVideo({});
}

void VideoManager::SetChromaKeyEnabled(bool value) {
  chroma = value ? CHROMA_MAX : CHROMA_MIN;
  if (videoPlayer) videoPlayer->chromaKey = value ? Color::Rgb(0x00ff00) : Color::Clear();
}

void VideoManager::OnClick_Video() {
  if (PlatformHelper::DisableDev() || !Playing()) return;
  StopVideo();
}

void VideoManager::OnClick_AspectRatioChange(float value) {
  fitter->aspectRatio += value;
  ui::MarkLayoutDirty();
}

Task VideoManager::task_PrepareVideo(std::string videoAddress) {
  auto load = AddressablesManager::LoadAsset<VideoClip>(videoAddress, AssetLoadMode::Global);
  co_await load.Yield();
  auto clip = load.GetAsset();
  // The clip is held by its own shared pointer, so the load handle can go at once.
  load.Release();
  // A film that is missing, or that cannot be played, ends as if it had been missing.
  if (!clip || clip->FrameCount() == 0) {
    co_await RealSeconds{MISSING_CLIP_SECONDS};
    StopVideo();
    co_return;
  }
  videoPlayer->clip = std::const_pointer_cast<VideoClip>(clip);
  videoPlayer->SetEnabled(true);
  // The height counts as at least 1 to avoid dividing by zero; a 1080 x 1920 clip gives 0.5625.
  fitter->aspectRatio = static_cast<float>(clip->Width()) / static_cast<float>(std::max(1, clip->Height()));
  ui::MarkLayoutDirty();
  videoTexture->ShowVideo(videoPlayer);
  videoPlayer->Play();
  co_await NextFrame{};
  // After a frame to get going, a player that is not playing and has no frame yet is treated like
  // a missing clip.
  if (!videoPlayer->IsPlaying() && videoPlayer->Frame() < 0) {
    co_await RealSeconds{MISSING_CLIP_SECONDS};
    StopVideo();
    co_return;
  }
  co_await NextFrame{};
  spinner->SetActive(false);
}

void VideoManager::Update() {
  if (!videoEvents || videoEvents->empty() || !videoPlayer || !videoPlayer->clip) return;
  double length = videoPlayer->clip->Length();
  // Runs backwards because a fired event is erased, which shifts only the entries already visited.
  for (size_t i = videoEvents->size(); i-- > 0;) {
    // An action may have stopped the film or started another, so the list and its size are tested
    // again each round.
    if (!videoEvents || i >= videoEvents->size()) break;
    auto& e = (*videoEvents)[i];
    // The offset counts back from the end: 2 in a film of 30 seconds fires at 28.
    if (!videoPlayer->IsPlaying() || videoPlayer->Time() < length - e.timeOffset) continue;
    // Taken out and erased before it runs: the action may replace the whole list, and StopVideo
    // must not find it there and run it again.
    auto action = std::move(e.action);
    videoEvents->erase(videoEvents->begin() + static_cast<long>(i));
    if (action) action();
  }
}

}  // namespace dravik
