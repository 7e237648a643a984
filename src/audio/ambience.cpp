/*
 * Places the one listener each frame and brings in the world's sounds. The ambient, placed and
 * random sounds share a path: ask for the clips, wait until audio is up, then make a source in a
 * mixer group and set it up. A missing group ends the task with no source, so Source() can stay
 * null. Placed and random sounds also wait for the shared racersLoaded flag, which starts false.
 */
#include "audio/ambience.h"

#include "engine/core/time.h"

namespace dravik {

ReverbFilter& GlobalAudioListener::ReverbFilter() {
  // The class keyword is needed because inside this member the plain name ReverbFilter means the
  // function.
  static class ReverbFilter filter;
  return filter;
}

void GlobalAudioListener::Awake() {
  if (!Owner().Get<AudioListener>()) Owner().Add<AudioListener>();
}

void GlobalAudioListener::LateUpdate() {
  // A running glide sets the position itself; following here as well would pull the listener back
  // to the old target.
  if (relocate.IsRunning()) return;
  if (followTarget)
    Owner().SetPositionAndRotation(followTarget->Position(), followTarget->Rotation());
  else
    Owner().SetPositionAndRotation(Vec3{0}, Quat{IDENTITY});
  Owner().SetLocalScale(Vec3{1});
}

void GlobalAudioListener::MoveTo(Ref<Object> where, float duration) {
  relocate.Stop();
  relocate = StartTask(task_Relocate(where, duration));
}

Task GlobalAudioListener::task_Relocate(Ref<Object> where, float duration) {
  // With no current target there is nothing to glide from, so only the target changes and
  // LateUpdate moves the listener.
  if (!followTarget || duration < 0.1f) {
    followTarget = where;
    co_return;
  }
  Vec3 p0 = Owner().Position();
  Quat q0 = Owner().Rotation();
  float timer = 0;
  while (timer < duration) {
    float t = Clamp01(repositionCurve.Evaluate(Clamp01(timer / duration)));
    // The target's position is read anew each frame, so a moving target is still met. If it
    // disappears, the listener holds its place until the time runs out.
    if (where) Owner().SetPositionAndRotation(p0 + (where->Position() - p0) * t, Slerp(q0, where->Rotation(), t));
    Owner().SetLocalScale(Vec3{1});
    co_await EndOfFrame{};
    timer += Time::UnscaledDelta();
  }
  followTarget = where;
  // The loop can end before the curve is read at 1, so the exact final pose is set here.
  if (where) Owner().SetPositionAndRotation(where->Position(), where->Rotation());
  Owner().SetLocalScale(Vec3{1});
}

namespace {
// Volume up to the target over two seconds of frame time, from the frame after the start.
Task task_FadeIn(Ref<AudioSource> source, float target) {
  co_await NextFrame{};
  float t = 0;
  while (t < 2 && source) {
    source->SetVolume(Clamp01(t / 2) * target);
    co_await EndOfFrame{};
    t += Time::Delta();
  }
  if (source) source->SetVolume(target);
}
}  // namespace

AmbientSound::AmbientSound(ClipRef clip, float attenuation) : clip(std::move(clip)), attenuation(attenuation) {
  ++refCount;
}

AmbientSound::~AmbientSound() { --refCount; }

void AmbientSound::Start() {
  if (refCount == 1) StartTask(task_Play());  // two beds at once play neither
}

Task AmbientSound::task_Play() {
  clip.Load();
  while (!AudioSystem::Initialized()) co_await NextFrame{};
  auto group = AudioSystem::AmbientSoundMixerGroup();
  if (clip.Empty() || !group) co_return;
  while (!clip.Get() && AudioAssets::Ready()) co_await NextFrame{};
  auto loaded = clip.Get();
  // The wait above also ends when the asset system is unplugged, and then there may be no clip.
  if (!loaded) co_return;
  source = AudioSystem::CreateSource(OwnerRef(), *group, true);
  source->SetClip(loaded);
  source->SetLoop(true);
  source->SetVolume(0);
  source->Play();
  co_await task_FadeIn(source, AudioSystem::GetAttenuation(attenuation));
}

bool EnvironmentSound::EnvironmentSoundsReady() { return AudioSystem::Initialized() && racersLoaded; }

void EnvironmentSound::Start() { StartTask(task_Start()); }

Task EnvironmentSound::task_Start() {
  setup.clip.Load();
  while (!EnvironmentSoundsReady()) co_await NextFrame{};
  auto group = AudioSystem::EnvironmentSoundMixerGroup();
  if (setup.clip.Empty() || !group) co_return;
  while (!setup.clip.Get() && AudioAssets::Ready()) co_await NextFrame{};
  auto clip = setup.clip.Get();
  if (!clip) co_return;
  source = AudioSystem::CreateSource(OwnerRef(), *group, false);
  source->SetClip(clip);
  source->SetDistances(setup.minDistance, setup.maxDistance);
  source->SetLoop(setup.looping);
  float target = AudioSystem::GetAttenuation(setup.attenuation);
  // A sound that does not play itself is left ready at its target level, to be started through
  // Source(); its start point is not randomized.
  if (!setup.autoPlay) {
    source->SetVolume(target);
    co_return;
  }
  source->SetVolume(0);
  source->Play();
  if (setup.randomizeClipStartPoint) source->SetTime(AudioSystem::Rng().Range(0.0f, clip->Length()));
  co_await task_FadeIn(source, target);
}

void PlayEnvironmentalSoundsRandomly::Start() { StartTask(task_Start()); }

Task PlayEnvironmentalSoundsRandomly::task_Start() {
  for (auto& c : setup.clips) c.Load();
  while (!EnvironmentSound::EnvironmentSoundsReady()) co_await NextFrame{};
  auto group = AudioSystem::EnvironmentSoundMixerGroup();
  if (!group) co_return;
  source = AudioSystem::CreateSource(OwnerRef(), *group, false);
  source->SetDistances(setup.minDistance, setup.maxDistance);
  source->SetLoop(false);
  source->SetVolume(AudioSystem::GetAttenuation(setup.attenuation));
  // Set last, because LateUpdate uses source without a null check.
  initialized = true;
}

void PlayEnvironmentalSoundsRandomly::LateUpdate() {
  if (!initialized || setup.clips.empty() || source->IsPlaying()) return;
  auto& rng = AudioSystem::Rng();
  clipIndex = rng.Range(0, static_cast<int>(setup.clips.size()));
  auto clip = setup.clips[static_cast<size_t>(clipIndex)].Get();
  // A clip that is not loaded is passed over, and the next frame draws again.
  if (!clip) return;
  source->SetClip(clip);
  source->PlayDelayed(rng.Range(setup.minPredelay, setup.maxPredelay));
}

void EnvironmentImpactSounds::PlayImpactSound(float hitVelocity) {
  // With levels at 2, 6 and 11, a hit of 6 plays light, since 6 is not below 6. The first match
  // wins, so the levels must rise from light to high.
  for (auto* s : {&high, &medium, &light})
    if (s->minVelocity < hitVelocity) {
      OneShotSoundPlayer::Play(s->sound, 0, 0);
      return;
    }
}

}  // namespace dravik
