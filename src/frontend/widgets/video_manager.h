// Plays one film over everything else and runs actions at set times before its end; the start-up
// sequence plays the intro film with it while the first tutorial race loads. While a film plays the
// music is paused and the frame rate is held at its default level. Every action given to PlayVideo
// runs exactly once, however the film ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/video/video_player.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class VideoManager : public Singleton<VideoManager> {
 public:
  struct VideoEvent {
    std::function<void()> action;  // may be empty
    float timeOffset = 0;          // seconds before the film's end
  };
  static constexpr float VIDEO_VOLUME = 0.5f;
  static constexpr float CHROMA_MIN = 0.001f, CHROMA_MAX = 1.0f;
  // Seconds the spinner shows for a film that does not load.
  static constexpr float MISSING_CLIP_SECONDS = 2;

  // Makes the manager on its own full-screen canvas, kept across scene loads.
  static Ref<VideoManager> Create();

  bool Playing() const;
  void PlayVideo(std::string videoAddress, std::vector<VideoEvent> events);
  void StopVideo();
  void Hide();
  void SetChromaKeyEnabled(bool value);
  void OnClick_Video();
  // Development: widens or narrows the picture.
  void OnClick_AspectRatioChange(float value);
  float ChromaKey() const { return chroma; }

  void Awake() override;
  void Update() override;

 private:
  Task task_PrepareVideo(std::string videoAddress);
  void Build();

  Ref<VideoPlayer> videoPlayer;
  Ref<ui::Canvas> canvas;
  Ref<Object> spinner;
  Ref<ui::RawImage> videoTexture;
  Ref<ui::AspectRatioFitter> fitter;
  Ref<Object> debugButtonRoot;
  std::optional<std::vector<VideoEvent>> videoEvents;
  float chroma = CHROMA_MIN;
  TaskHandle prepare;
};

}  // namespace dravik
