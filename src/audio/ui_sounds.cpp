/*
 * Plays interface sounds on a fixed set of channels and runs the two-part jingle. task_Start
 * indexes the list by value and by id hash and creates the sources; Play and PlayHashed look a
 * sound up there and hand it to PlaySound, which takes a channel from FindFreeChannel. LateUpdate
 * frees the channels whose sound has ended. Stop and StopLooping find their channel through
 * lastChannel, which can be out of date, so Holds checks it first. Jingle gets its clips from
 * UISounds::GetClip but plays them on two sources of its own.
 */
#include "audio/ui_sounds.h"

#include "audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dravik {

bool IsDefined(AudioEnum value) {
  int v = static_cast<int>(value);
  // The excluded numbers are the gaps in AudioEnum, so a new value must be let through here too,
  // or task_Start skips its entry.
  return v >= 1 && v <= 65 && !(v >= 22 && v <= 24) && v != 49 && v != 51;
}

UISounds::UISounds(std::vector<Sound> list, std::string group) : sounds(std::move(list)), group(std::move(group)) {}

void UISounds::Start() { StartTask(task_Start()); }

Task UISounds::task_Start() {
  while (!AudioAssets::Ready()) co_await NextFrame{};
  for (size_t i = 0; i < sounds.size(); ++i) {
    auto& s = sounds[i];
    if (!IsDefined(s.value)) continue;
    int hash = AudioSystem::GetSoundHash(s.id);
    if (hashed.contains(hash) || mapped.contains(s.value)) {
      // The authored list is broken: no sound plays rather than the wrong one.
      Log::Error("Audio", "interface sound \"{}\" is listed twice", s.id);
      // Leaving here keeps ready false, and PlaySound refuses everything while it is.
      co_return;
    }
    hashed[hash] = i;
    mapped[s.value] = i;
    s.clip.Load();
  }
  for (auto& c : channels) {
    c.source = AudioSystem::CreateSource(OwnerRef(), group, true);
    c.source->SetReverbBypass(true);
  }
  ready = true;
}

void UISounds::LateUpdate() {
  for (auto& c : channels)
    if (c.isPlaying && (!c.source || !c.source->IsPlaying())) {
      c.isPlaying = false;
      c.sound = AudioEnum::Undefined;
    }
  lastPlayedThisFrame = AudioEnum::Undefined;
}

void UISounds::Play(AudioEnum value, bool loop) {
  if (!HasInstance() || value == lastPlayedThisFrame) return;
  auto& self = Require();
  auto it = self.mapped.find(value);
  if (it == self.mapped.end()) return;
  self.PlaySound(self.sounds[it->second], loop);
  // Set even if PlaySound dropped the sound, so a second call in this frame is ignored as well.
  lastPlayedThisFrame = value;
}

void UISounds::PlayHashed(int hash) {
  if (!HasInstance()) return;
  auto& self = Require();
  auto it = self.hashed.find(hash);
  if (it != self.hashed.end()) self.PlaySound(self.sounds[it->second], false);
}

void UISounds::PlaySound(Sound& sound, bool loop) {
  auto clip = sound.clip.Get();
  if (!clip || !ready) return;
  auto index = FindFreeChannel(sound.priority);
  if (!index) return;
  auto& c = channels[*index];
  c.source->Stop();
  c.source->SetClip(std::move(clip));
  c.source->SetVolume(AudioSystem::GetAttenuation(sound.attenuation));
  c.source->SetLoop(loop);
  c.source->Play();
  c.isPlaying = true;
  c.priority = sound.priority;
  c.sound = sound.value;
  lastChannel[sound.value] = *index;
}

std::optional<size_t> UISounds::FindFreeChannel(int priority) const {
  for (size_t i = 0; i < channels.size(); ++i)
    if (!channels[i].isPlaying) return i;
  std::optional<size_t> lowest;
  for (size_t i = 0; i < channels.size(); ++i)
    if (!lowest || channels[i].priority < channels[*lowest].priority) lowest = i;
  // The comparison is strict, so equals do not displace each other. With priorities 3, 1, 1, 2 a
  // new sound of 2 takes the second channel, and one of 1 is dropped.
  if (lowest && channels[*lowest].priority < priority) return lowest;
  return std::nullopt;
}

bool UISounds::Holds(const Sound& sound) const {
  auto it = lastChannel.find(sound.value);
  if (it == lastChannel.end()) return false;
  const auto& c = channels[it->second];
  // The entry outlives the sound: the channel may have been freed or given away since, so both its
  // flag and its value must agree.
  return c.isPlaying && c.sound == sound.value;
}

void UISounds::Stop(AudioEnum value) {
  if (!HasInstance()) return;
  auto& self = Require();
  auto it = self.mapped.find(value);
  if (it == self.mapped.end()) return;
  auto& sound = self.sounds[it->second];
  // The channel may since have gone to another sound; leave that one alone.
  if (!self.Holds(sound)) return;
  auto& c = self.channels[self.lastChannel[value]];
  c.source->Stop();
  c.isPlaying = false;
  c.sound = AudioEnum::Undefined;
  self.lastChannel.erase(value);
}

void UISounds::StopLooping(AudioEnum value, bool stopPlaying) {
  if (!HasInstance()) return;
  auto& self = Require();
  auto it = self.mapped.find(value);
  if (it == self.mapped.end() || !self.Holds(self.sounds[it->second])) return;
  auto& c = self.channels[self.lastChannel[value]];
  if (c.source->Loop()) c.source->SetLoop(false);
  // Without stopPlaying the current pass runs to its end, and LateUpdate then frees the channel.
  if (!stopPlaying) return;
  c.source->Stop();
  c.isPlaying = false;
  c.sound = AudioEnum::Undefined;
  self.lastChannel.erase(value);
}

std::shared_ptr<const AudioClip> UISounds::GetClip(AudioEnum value) {
  if (!HasInstance()) return nullptr;
  auto& self = Require();
  auto it = self.mapped.find(value);
  return it == self.mapped.end() ? nullptr : self.sounds[it->second].clip.Get();
}

std::array<AudioEnum, UISounds::CHANNEL_COUNT> UISounds::Playing() const {
  std::array<AudioEnum, CHANNEL_COUNT> out{};
  for (size_t i = 0; i < channels.size(); ++i) out[i] = channels[i].isPlaying ? channels[i].sound : AudioEnum::Undefined;
  return out;
}

void Jingle::Start() {
  sourceIntro = AudioSystem::CreateSource(OwnerRef(), setup.group, true);
  sourceLoop = AudioSystem::CreateSource(OwnerRef(), setup.group, true);
}

void Jingle::Play() {
  auto intro = UISounds::GetClip(setup.intro);
  if (!intro || !sourceIntro) return;
  if (isFadingOut) {
    // Played again while fading (queued boxes): the fade must not cut the new jingle.
    fade.Stop();
    isFadingOut = false;
    sourceLoop->Stop();
  }
  // A jingle already under way keeps the snapshot from before its first start.
  if (!isPlaying) activeSnapshot = AudioSystem::CurrentMixerSnapshot();
  isPlaying = true;
  sourceIntro->Stop();
  sourceIntro->SetClip(intro);
  sourceIntro->SetVolume(1);
  sourceIntro->SetLoop(false);
  sourceIntro->Play();
  sourceLoop->SetVolume(1);
  AudioSystem::TransitionToMixerSnapshot(setup.snapshot, setup.mixerTransitionDuration);
  isIntro = true;
}

void Jingle::FixedUpdate() {
  if (!isPlaying || isFadingOut || !isIntro) return;
  auto intro = sourceIntro->Clip();
  // With an intro of 5 seconds and a transition of 1, the loop starts once the intro has passed 4
  // seconds and overlaps the rest of it.
  if (!intro || sourceIntro->Time() <= intro->Length() - setup.introToLoopTransitionDuration) return;
  if (setup.loop == AudioEnum::Undefined) return;
  // Cleared before the clip is looked up, so a missing loop clip is not asked for again at each
  // step.
  isIntro = false;
  if (auto loop = UISounds::GetClip(setup.loop)) {
    sourceLoop->SetClip(loop);
    sourceLoop->SetVolume(1);
    sourceLoop->SetLoop(true);
    sourceLoop->Play();
  }
}

void Jingle::Stop() {
  if (isPlaying && !isFadingOut) fade = StartTask(task_FadeOut());
}

Task Jingle::task_FadeOut() {
  AudioSystem::TransitionToMixerSnapshot(activeSnapshot, setup.mixerTransitionDuration);
  isFadingOut = true;
  float elapsed = 0;
  while (elapsed < setup.fadeoutDuration) {
    co_await EndOfFrame{};
    // The volume is taken from the time before this frame: with a duration of 0.5 and frames of
    // 0.125 it goes 1, 0.75, 0.5, 0.25, and then both sources stop. A duration of 0 skips the loop
    // and its division.
    float v = 1 - Clamp01(elapsed / setup.fadeoutDuration);
    sourceIntro->SetVolume(v);
    sourceLoop->SetVolume(v);
    elapsed += Time::UnscaledDelta();
  }
  sourceIntro->Stop();
  sourceLoop->Stop();
  // isPlaying stays true during the fade, so a Play in that time keeps the snapshot saved before
  // the first start.
  isPlaying = false;
  isFadingOut = false;
}

void Jingle::OnDisable() {
  if (!isPlaying && !isFadingOut) return;
  // Does at once what the fade would have done at its end, and asks for the saved snapshot, which
  // a jingle not yet fading has still to restore.
  fade.Stop();
  if (sourceIntro) sourceIntro->Stop();
  if (sourceLoop) sourceLoop->Stop();
  AudioSystem::TransitionToMixerSnapshot(activeSnapshot, setup.mixerTransitionDuration);
  isPlaying = false;
  isFadingOut = false;
}

}  // namespace dravik
