// Short flat sounds of the menus and of in-race feedback, named by AudioEnum. Four channels play at
// once; a new sound takes a free channel, or the lowest-priority one if that is below its own, else it
// is dropped. One value starts at most once a frame. Jingle borrows two of these clips for a reveal page.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_assets.h"
#include "engine/sound/audio_source.h"
#include "toolbox/core/singleton.h"

namespace dravik {

// The numbers are the keys of the authored sound list.
enum class AudioEnum : int {
  Undefined = 0,
  MenuClick = 1,
  MenuClick2 = 2,
  AcceptClick = 3,
  TabChange = 4,
  PageChange = 5,
  StartRace = 6,
  PopupOpen = 7,
  PopupClose = 8,
  TooltipOpen = 9,
  TooltipClose = 10,
  ChangeClothing = 11,
  NewLootbox = 12,
  LootboxTap = 13,
  LootboxRewardCash = 14,
  LootboxRewardGold = 15,
  LootboxRewardOther = 16,
  StartLevelButton = 17,
  ChallengesRaceButton = 18,
  CollectReward = 19,
  CollectRewardGold = 20,
  Landing1Star = 21,
  Drift1Star = 25,
  Boost = 26,
  Countdown = 27,
  Crashed1 = 28,
  Finishline = 29,
  Landing2Star = 30,
  Landing3Star = 31,
  Drift2Star = 32,
  Drift3Star = 33,
  Checkpoint = 34,
  Crashed2 = 35,
  Crashed3 = 36,
  CarUnlock = 37,
  BuyCar = 38,
  BuyMoney = 39,
  StartGame = 40,
  HooverGeneric = 41,
  CarUpgrade = 42,
  GarageLevelup = 43,
  LootboxLoop = 44,
  LootboxDrop = 45,
  LootboxOpen = 46,
  LootboxReveal = 47,
  LootboxMoney = 48,
  LootboxGeneric = 50,
  CollectNitro = 52,
  TutorialSlowdown = 53,
  TutorialContinue = 54,
  CarUnveilIntro = 55,
  CarUnveilLoop = 56,
  WinnersCrowdCheer = 57,
  SwooshIn = 58,
  SwooshOut = 59,
  Swoosh = 60,
  Feedback1Star = 61,
  Feedback2Star = 62,
  Feedback3Star = 63,
  FeedbackFail = 64,
  LootboxRewardCashBoost = 65,
};
// Whether a number names a sound of the list.
bool IsDefined(AudioEnum value);

class UISounds : public Singleton<UISounds> {
 public:
  static constexpr int CHANNEL_COUNT = 4;

  struct Sound {
    AudioEnum value = AudioEnum::Undefined;
    std::string id;
    ClipRef clip;
    float attenuation = 0;  // dB
    int priority = 0;       // higher wins a channel
  };

  explicit UISounds(std::vector<Sound> sounds, std::string group);

  // Plays the sound named by the value, at most once a frame.
  static void Play(AudioEnum value, bool loop = false);
  // Plays the sound registered under an id hash (AudioSystem::GetSoundHash); no once-a-frame check.
  static void PlayHashed(int hash);
  // Stops the sound, if its channel still plays it.
  static void Stop(AudioEnum value);
  // Ends the looping of the sound, if its channel still plays it; stops it too with stopPlaying.
  static void StopLooping(AudioEnum value, bool stopPlaying);
  // The loaded clip of the sound, or null.
  static std::shared_ptr<const AudioClip> GetClip(AudioEnum value);

  // Which sound each channel plays (Undefined when free), for tests and debug views.
  std::array<AudioEnum, CHANNEL_COUNT> Playing() const;
  bool Ready() const { return ready; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Channel {
    Ref<AudioSource> source;
    int priority = 0;
    bool isPlaying = false;
    AudioEnum sound = AudioEnum::Undefined;
  };
  Task task_Start();
  void PlaySound(Sound& sound, bool loop);
  std::optional<size_t> FindFreeChannel(int priority) const;
  bool Holds(const Sound& sound) const;

  std::vector<Sound> sounds;
  std::string group;
  std::map<int, size_t> hashed;
  std::map<AudioEnum, size_t> mapped;
  std::map<AudioEnum, size_t> lastChannel;
  std::array<Channel, CHANNEL_COUNT> channels;
  bool ready = false;
  static inline AudioEnum lastPlayedThisFrame = AudioEnum::Undefined;
};

// A reveal page's music: an intro, then a loop that starts during the intro's last second, under the
// jingle's own mixer snapshot; Stop fades it out and restores the snapshot that was current before.
class Jingle : public Component {
 public:
  struct Setup {
    AudioEnum intro = AudioEnum::Undefined;
    AudioEnum loop = AudioEnum::Undefined;
    std::string group;
    std::string snapshot;
    float introToLoopTransitionDuration = 1;
    float fadeoutDuration = 0.5f;
    float mixerTransitionDuration = 0.2f;
  };
  explicit Jingle(Setup setup) : setup(std::move(setup)) {}

  void Play();
  void Stop();
  bool IsPlaying() const { return isPlaying; }
  bool IsFadingOut() const { return isFadingOut; }
  Ref<AudioSource> IntroSource() const { return sourceIntro; }
  Ref<AudioSource> LoopSource() const { return sourceLoop; }

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  Task task_FadeOut();
  Setup setup;
  Ref<AudioSource> sourceIntro, sourceLoop;
  bool isPlaying = false, isIntro = false, isFadingOut = false;
  std::string activeSnapshot;
  TaskHandle fade;
};

}  // namespace dravik
