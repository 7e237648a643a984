// OpenAL Soft output. Attenuation and panning are worked out by the sound system, so every source is
// listener-relative with no distance model of its own; only the direction is mirrored (z negated).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/sound/sound_backend.h"

namespace dravik {
namespace {

// Overrides just the name; the base class defaults do the rest, so it is not audible, has no
// reverb and renders 0 frames.
class SilentBackend final : public SoundBackend {
 public:
  const std::string& Name() const override { return name; }

 private:
  std::string name = "silent";
};

// Effect functions are extension entry points, looked up at run time by SetupReverb. They are used
// only while effectSlot is non-zero, which implies that all of them were found.
struct EfxCalls {
  LPALGENEFFECTS genEffects = nullptr;
  LPALDELETEEFFECTS deleteEffects = nullptr;
  LPALEFFECTI effecti = nullptr;
  LPALEFFECTF effectf = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
  LPALAUXILIARYEFFECTSLOTF slotf = nullptr;
};

// Gives each voice that plays a slot with one OpenAL source, and keeps one buffer per clip shared
// between slots. Sync() compares the voice with what the slot was last told and issues just the
// difference.
class OpenAlBackend final : public SoundBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback, std::string name)
      : device(device), context(context), loopback(loopback), name(std::move(name)) {
    // Must come first: the calls below act on the current context. The backend owns both device
    // and context from here on.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_NONE);
    SetupReverb();
  }

  ~OpenAlBackend() override {
    // Sources go first, because OpenAL refuses to delete a buffer or effect slot that a source
    // still uses. The context must outlive all of these objects, and the device the context.
    for (auto& s : slots)
      if (s.source) alDeleteSources(1, &s.source);
    for (auto& [clip, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
    if (effectSlot) efx.deleteSlots(1, &effectSlot);
    if (effect) efx.deleteEffects(1, &effect);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  const std::string& Name() const override { return name; }
  bool Audible() const override { return true; }
  bool HasReverb() const override { return effectSlot != 0; }

  void SetListener(Vec3 forward, Vec3 up) override {
    ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, 0, 0, 0);
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void SetReverb(const ReverbSettings& settings) override {
    if (!effectSlot) return;
    efx.effectf(effect, AL_REVERB_DECAY_TIME, std::clamp(settings.decaySeconds, 0.1f, 20.0f));
    efx.effectf(effect, AL_REVERB_DENSITY, std::clamp(settings.density, 0.0f, 1.0f));
    // The slot keeps its own copy of the effect's parameters, so the effect has to be attached
    // again for the changes to be heard.
    efx.sloti(effectSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    // Switching off sets the slot's gain to 0 and leaves the sends of the sources as they are.
    efx.slotf(effectSlot, AL_EFFECTSLOT_GAIN, settings.enabled ? std::clamp(settings.wetGain, 0.0f, 1.0f) : 0.0f);
  }

  void Sync(Voice& v) override {
    // A voice takes a slot when it first plays and keeps it through pauses and stops until
    // Release().
    if (v.backendSlot < 0) {
      if (!v.IsPlaying()) return;  // nothing to hear yet
      v.backendSlot = Allocate();
      // The index stays -1, so the next Sync() tries again.
      if (v.backendSlot < 0) return;
    }
    // Taken after Allocate(), whose push_back may move the slots.
    auto& slot = slots[static_cast<size_t>(v.backendSlot)];
    ALuint src = slot.source;
    // A source must be stopped before its buffer can change. Marking the slot as Stopped makes the
    // code below start the new clip if the voice is playing.
    if (slot.clip != v.clip.get()) {
      alSourceStop(src);
      alSourcei(src, AL_BUFFER, 0);
      slot.clip = v.clip.get();
      slot.told = Voice::State::Stopped;
      if (v.clip) alSourcei(src, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
    }
    if (!v.clip) return;
    alSourcef(src, AL_GAIN, std::max(0.0f, v.outGain));
    // The floor keeps the pitch positive: a multiplier of 0 still plays, at a hundredth of the
    // speed.
    alSourcef(src, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    alSource3f(src, AL_POSITION, v.outDirection.x, v.outDirection.y, -v.outDirection.z);
    // Send 0 feeds the shared reverb; a bypassing voice has the send unplugged.
    if (effectSlot)
      alSource3i(src, AL_AUXILIARY_SEND_FILTER, v.reverbBypass ? AL_EFFECTSLOT_NULL : static_cast<ALint>(effectSlot), 0,
                 AL_FILTER_NULL);

    // A delayed voice holds its slot, but its source stays silent until the delay is over.
    Voice::State want = v.state == Voice::State::Delayed ? Voice::State::Stopped : v.state;
    // A changed restart count starts the sound again even though the source was already told to
    // play.
    if (want == Voice::State::Playing && (slot.told != Voice::State::Playing || slot.restarts != v.restarts)) {
      // The same count after a pause means resume, and the source goes on from where it stopped.
      if (slot.told == Voice::State::Paused && slot.restarts == v.restarts) {
        alSourcePlay(src);
      } else {
        alSourceStop(src);
        // The offset is set while the source is stopped, so it takes effect with the play call
        // that follows and no sound comes from the old position.
        alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(v.time));
        alSourcePlay(src);
      }
    } else if (want == Voice::State::Paused && slot.told == Voice::State::Playing) {
      alSourcePause(src);
    } else if (want == Voice::State::Stopped && slot.told != Voice::State::Stopped) {
      alSourceStop(src);
    }
    // Remembers the request, not the source's real state; a source that ran out by itself still
    // counts as Playing here until the voice changes.
    slot.told = want;
    slot.restarts = v.restarts;
  }

  void Release(Voice& v) override {
    if (v.backendSlot < 0) return;
    auto& slot = slots[static_cast<size_t>(v.backendSlot)];
    alSourceStop(slot.source);
    // Detaching comes before the sweep, since an attached buffer cannot be deleted. The source
    // itself stays in the slot for the next voice.
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.clip = nullptr;
    // Must be cleared before SweepBuffers(), which treats the clips of slots in use as held.
    slot.inUse = false;
    slot.told = Voice::State::Stopped;
    v.backendSlot = -1;
    SweepBuffers();
  }

  // The loopback context is created as stereo float, so out needs room for two floats per frame.
  size_t Render(float* out, size_t frames) override {
    if (!loopback) return 0;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    render(device, out, static_cast<ALCsizei>(frames));
    return frames;
  }

 private:
  struct Slot {
    ALuint source = 0;
    bool inUse = false;
    const AudioClip* clip = nullptr;
    Voice::State told = Voice::State::Stopped;
    uint32_t restarts = 0;
  };
  struct BufferEntry {
    // Weak, so that the cache does not keep a clip's samples in memory.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };

  // Reuses a free slot before it asks OpenAL for another source, so the list grows to the highest
  // number of voices held at once.
  int Allocate() {
    for (size_t i = 0; i < slots.size(); ++i)
      if (!slots[i].inUse) {
        slots[i].inUse = true;
        return static_cast<int>(i);
      }
    Slot s;
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &s.source);
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("Sound", "out of sources; a sound is not heard");
      return -1;
    }
    // The position is then an offset from the listener at the origin, and so serves as a plain
    // direction.
    alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s.source, AL_ROLLOFF_FACTOR, 0);
    s.inUse = true;
    slots.push_back(s);
    return static_cast<int>(slots.size() - 1);
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    // The key is a bare address, which a new clip may get after an old one is freed. An expired
    // entry is therefore replaced and not reused.
    if (it != buffers.end() && !it->second.clip.expired()) return it->second.buffer;
    if (it != buffers.end()) {
      alDeleteBuffers(1, &it->second.buffer);
      buffers.erase(it);
    }
    auto pcm = clip->Pcm();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so pcm may go afterwards. It places mono buffers in space, while
    // stereo ones play without direction.
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size_bytes()), clip->SampleRate());
    buffers[clip.get()] = {clip, buffer};
    return buffer;
  }

  // Frees buffers whose clips have gone and that no source holds.
  void SweepBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      bool held =
          std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.inUse && s.clip == it->first; });
      // Both conditions count: a living clip may be played again, and a held buffer cannot be
      // deleted.
      if (it->second.clip.expired() && !held) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Each early return leaves effectSlot at 0, and HasReverb(), SetReverb() and Sync() then skip
  // the reverb.
  void SetupReverb() {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return;
    efx.genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
    efx.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
    efx.effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
    efx.effectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
    efx.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
    efx.deleteSlots =
        reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
    efx.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
    efx.slotf = reinterpret_cast<LPALAUXILIARYEFFECTSLOTF>(alGetProcAddress("alAuxiliaryEffectSlotf"));
    if (!efx.genEffects || !efx.deleteEffects || !efx.effecti || !efx.effectf || !efx.genSlots || !efx.deleteSlots ||
        !efx.sloti || !efx.slotf)
      return;
    alGetError();
    efx.genEffects(1, &effect);
    efx.effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    efx.genSlots(1, &effectSlot);
    if (alGetError() != AL_NO_ERROR) {
      effectSlot = 0;
      return;
    }
    // The default settings are disabled, so the slot starts at gain 0.
    SetReverb(ReverbSettings{});
  }

  ALCdevice* device;
  ALCcontext* context;
  bool loopback;
  std::string name;
  std::vector<Slot> slots;
  std::map<const AudioClip*, BufferEntry> buffers;
  EfxCalls efx;
  ALuint effect = 0;
  ALuint effectSlot = 0;
};

}  // namespace

std::unique_ptr<SoundBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

// On failure error says why and nothing stays open; on success the returned backend owns the
// device and context. sampleRate is used for loopback alone, as a real device chooses its own.
std::unique_ptr<SoundBackend> MakeOpenAlBackend(bool loopback, int sampleRate, std::string& error) {
  ALCdevice* device = nullptr;
  std::vector<ALCint> attributes;
  if (loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "no loopback device";
      return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device = open ? open(nullptr) : nullptr;
    // A loopback context has to be told its format; stereo float is what Render() writes.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate};
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    error = "no audio device";
    return nullptr;
  }
  // The list ends with a zero; for a real device it holds nothing else, which asks for the
  // defaults.
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context) {
    // The error is read while the device is still open.
    error = fmt::format("no audio context (error {})", alcGetError(device));
    alcCloseDevice(device);
    return nullptr;
  }
  const char* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::make_unique<OpenAlBackend>(
      device, context, loopback,
      fmt::format("openal{}: {}", loopback ? " loopback" : "", deviceName ? deviceName : "?"));
}

}  // namespace dravik
