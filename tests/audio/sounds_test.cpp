/*
 * Tests the sounds that game events start: interface sounds and jingles on four channels, pooled
 * one-shots, car surfaces, boost and landings, the listener, and the ambience of a track. Tests
 * bring up the audio managers with AddAudio, directly or through a helper, and then exercise a
 * component, mostly on tones made in code so that durations are known. Time moves through Step and
 * StepSeconds, and the checks read channels, sources, buses and volumes at chosen moments of a
 * fade or loop. Two fixtures open a loopback device to measure what the listener hears.
 */
#include <map>

#include "audio/ambience.h"
#include "audio/car_audio.h"
#include "audio/ui_sounds.h"
#include "audio_fixture.h"

namespace dravik {
namespace {

using testing::AudioTest;
using E = AudioEnum;

std::shared_ptr<const AudioClip> Tone(float seconds = 1) { return AudioClip::Tone("test/tone", 440, seconds); }

class Interface : public AudioTest {
 protected:
  // Five equal sounds and two of other priorities, on clips made in code.
  void AddSounds() {
    AddAudio();
    std::vector<UISounds::Sound> list;
    int i = 0;
    for (E v : {E::MenuClick, E::MenuClick2, E::AcceptClick, E::TabChange, E::PageChange})
      list.push_back({v, "s" + std::to_string(i++), ClipRef(Tone()), 0, 3});
    list.push_back({E::PopupOpen, "low", ClipRef(Tone()), 0, 1});
    list.push_back({E::Boost, "high", ClipRef(Tone()), 0, 5});
    // A Jingle refers to its clips by these values. With the 2 s intro the loop is due after 1 s.
    list.push_back({E::CarUnveilIntro, "intro", ClipRef(Tone(2)), 0, 3});
    list.push_back({E::CarUnveilLoop, "loop", ClipRef(Tone(1)), 0, 3});
    Object::Create("Ui")->Add<UISounds>(std::move(list), "Interface");
    Step();
  }
  // Four slots in channel order; a free channel reads Undefined.
  std::array<E, 4> Playing() { return UISounds::Require().Playing(); }
};

TEST_F(Interface, AFifthEqualSoundIsDroppedAndAHigherOneTakesTheLowestChannel) {
  AddSounds();
  for (E v : {E::MenuClick, E::MenuClick2, E::AcceptClick, E::TabChange, E::PageChange}) UISounds::Play(v);
  // PageChange has priority 3 like the four sounds already playing, and an equal priority does not
  // displace.
  EXPECT_EQ(Playing(), (std::array<E, 4>{E::MenuClick, E::MenuClick2, E::AcceptClick, E::TabChange}));
  UISounds::Play(E::PopupOpen);  // priority 1 under four of 3: dropped
  UISounds::Play(E::Boost);      // priority 5 takes the first of the lowest
  EXPECT_EQ(Playing(), (std::array<E, 4>{E::Boost, E::MenuClick2, E::AcceptClick, E::TabChange}));
}

TEST_F(Interface, OneValueStartsOnceAFrameAndOnlyTheLastIsRemembered) {
  AddSounds();
  auto count = [&](E v) {
    auto now = Playing();
    return std::count(now.begin(), now.end(), v);
  };
  UISounds::Play(E::MenuClick);
  UISounds::Play(E::MenuClick);
  EXPECT_EQ(count(E::MenuClick), 1);
  UISounds::Play(E::AcceptClick);
  UISounds::Play(E::MenuClick);  // A, B, A plays all three
  EXPECT_EQ(count(E::MenuClick), 2);
  // Undefined must not use up a channel: three are busy by now, and the MenuClick after the next
  // frame needs the fourth to bring its count to 3.
  UISounds::Play(E::Undefined);
  Step();
  UISounds::Play(E::MenuClick);
  EXPECT_EQ(count(E::MenuClick), 3);
}

TEST_F(Interface, StopLeavesAChannelThatAnotherSoundHasTaken) {
  AddSounds();
  for (E v : {E::MenuClick, E::MenuClick2, E::AcceptClick, E::TabChange}) UISounds::Play(v);
  UISounds::Play(E::Boost);  // takes MenuClick's channel
  // Channel 0 belongs to Boost by now. Both calls name MenuClick, which no channel plays any more,
  // and must leave Boost alone.
  UISounds::Stop(E::MenuClick);
  UISounds::StopLooping(E::MenuClick, true);
  EXPECT_EQ(Playing()[0], E::Boost);
  UISounds::Stop(E::Boost);
  EXPECT_EQ(Playing()[0], E::Undefined);
  // Channel 0 is free again, so the looping sound lands there. StopLooping with false does not cut
  // the sound, so the channel stays taken.
  UISounds::Play(E::PageChange, true);
  UISounds::StopLooping(E::PageChange, false);
  EXPECT_EQ(Playing()[0], E::PageChange);
}

TEST_F(Interface, AJinglePlayedAgainDuringItsFadeKeepsPlayingAndRestoresTheFirstSnapshot) {
  AddSounds();
  auto jingle = Object::Create("Reveal")->Add<Jingle>(Jingle::Setup{
      .intro = E::CarUnveilIntro, .loop = E::CarUnveilLoop, .group = "Interface", .snapshot = "JingleReveal"});
  Step();
  jingle->Play();
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "JingleReveal");
  StepSeconds(1.2);  // the loop starts in the intro's last second
  EXPECT_TRUE(jingle->LoopSource()->IsPlaying());
  jingle->Play();  // a second play keeps the menu as the snapshot to return to
  jingle->Stop();
  // 0.2 s lies inside the fade and 0.6 s beyond its end, as the last stop of this test shows.
  StepSeconds(0.2);
  EXPECT_TRUE(jingle->IsFadingOut());
  jingle->Play();  // the next box: the fade must not cut it
  StepSeconds(0.6);
  EXPECT_TRUE(jingle->IsPlaying());
  EXPECT_TRUE(jingle->IntroSource()->IsPlaying());
  // The fade had begun to lower the volume, so playing again has to restore it to 1 as well as
  // cancel the fade.
  EXPECT_EQ(jingle->IntroSource()->Volume(), 1);
  jingle->Stop();
  StepSeconds(0.6);
  EXPECT_FALSE(jingle->IsPlaying());
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "Menu");
}

class OneShots : public AudioTest {};

// Sample 0 is test/s0 at 200 Hz, sample 1 is test/s1 at 300 Hz, and so on, each 1 s long, so the
// address shows which one was chosen. level is in decibels.
OneShotSoundRef Sound(int samples, OneShotSound::PlayMode mode = OneShotSound::PlayMode::Sequential,
                      float pitch = 0, float level = 0) {
  std::vector<OneShotSound::Sample> list;
  list.reserve(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    list.push_back({ClipRef(AudioClip::Tone("test/s" + std::to_string(i), 200.0f + 100 * i, 1)), level, pitch});
  return std::make_shared<OneShotSound>("test", mode, std::move(list));
}

TEST_F(OneShots, ThePoolIsUsedInTurnAndAFifthSoundCutsTheFirst) {
  AddAudio();
  auto sequence = Sound(3);
  std::vector<std::string> order;
  order.reserve(7);
  for (int i = 0; i < 7; ++i) order.push_back(sequence->NextSample()->clip.Get()->Address());
  EXPECT_EQ(order, (std::vector<std::string>{"test/s0", "test/s1", "test/s2", "test/s0", "test/s1", "test/s2", "test/s0"}));

  auto& pool = OneShotSoundPlayer::Require().Pool();
  ASSERT_EQ(pool.size(), 4u);
  auto spread = Sound(1, OneShotSound::PlayMode::Random, -0.1f, -6);
  // Four plays fill pool sources 0 to 3 in turn. The clips are 1 s long, so at 0.5 s no source is
  // free and the next play has to take source 0.
  for (int i = 0; i < 4; ++i) OneShotSoundPlayer::Play(spread, 0.0f, -6.0f);
  StepSeconds(0.5);
  OneShotSoundPlayer::Play(Sound(1), 0.0f, 0.0f);
  EXPECT_NEAR(pool[0]->Time(), 0, 0.02);  // cut and restarted
  EXPECT_NEAR(pool[1]->Time(), 0.5, 0.05);
  // Starts at 1 because source 0 now plays the new sound at 0 dB. The sample's own level and the
  // level of the call add up to -12 dB, a gain of 0.251.
  for (int i = 1; i < 4; ++i) {
    EXPECT_NEAR(pool[static_cast<size_t>(i)]->Volume(), 0.251f, 0.002f);  // -6 dB twice
    EXPECT_GE(pool[static_cast<size_t>(i)]->Pitch(), 0.9f);
    EXPECT_LE(pool[static_cast<size_t>(i)]->Pitch(), 1.1f);
  }
}

// Every race makes its cars' sounds afresh; their clips stay loaded, but the race must not add claims.
TEST_F(OneShots, ClipsAskedForAgainAndAgainHoldOneClaim) {
  std::string address = DefaultAddresses().front();
  for (int race = 0; race < 5; ++race) {
    ClipRef clip(address);
    // The ClipRef is gone at the end of each pass. One claim has to remain after five passes: 5
    // would mean a claim per race, 0 that the clip was let go.
    clip.Load();
    Step();
    EXPECT_NE(clip.Get(), nullptr);
  }
  EXPECT_EQ(assets.References(address), 1);
}

class CarSounds : public AudioTest {
 protected:
  // Gravel and tarmac with one impact each (light on tarmac), landing limits 2/6/11.
  Ref<CarAudio> AddCar() {
    AddAudio();
    CarAudio::Setup setup;
    // The id doubles as the clip's address, which is how LastShot can name the sound.
    auto shot = [](const char* id) {
      return std::make_shared<OneShotSound>(id, OneShotSound::PlayMode::Sequential,
                                            std::vector<OneShotSound::Sample>{{ClipRef(AudioClip::Tone(id, 300, 1)), 0, 0}});
    };
    for (auto type : {MaterialType::Gravel, MaterialType::Tarmac}) {
      SurfaceSound s;
      s.surfaceType = type;
      s.roll = {ClipRef(Tone()), 0, 1, 0};
      s.scrub = {ClipRef(Tone()), 0, 1, 0};
      // Neither surface gets a heavy impact and gravel gets no light one, so the tests reach the
      // fallback to medium from both sides.
      s.medium = shot(type == MaterialType::Gravel ? "gravel_medium" : "tarmac_medium");
      s.light = type == MaterialType::Tarmac ? shot("tarmac_light") : nullptr;
      setup.surfaces.surfaces.push_back(s);
    }
    setup.boost = {{ClipRef(Tone()), 0, 1, 0}, shot("ignite")};
    setup.landingLight = {2, shot("land_light")};
    setup.landingMedium = {6, shot("land_medium")};
    setup.landingHigh = {11, shot("land_high")};
    auto car = Object::Create("Car")->Add<CarAudio>(setup);
    car->Initialize();
    Step(2);
    return car;
  }
  // Which clip the pool played last.
  std::string LastShot() {
    // The most recently started shot is the one with the smallest play time. Stopped sources are
    // skipped, so the answer is empty when the pool is quiet, and a shot is found only while its 1
    // s clip runs. On equal times the lower pool index wins.
    std::string last;
    double youngest = 1e9;
    for (auto& s : OneShotSoundPlayer::Require().Pool())
      if (s->IsPlaying() && s->Time() < youngest) youngest = s->Time(), last = s->Clip()->Address();
    return last;
  }
  // Feeds one set of readings and holds it for the given time in 45 Hz frames; 1.0f / 45 is a
  // single frame. Fields left out of r take their defaults, so a call without boostOrNitroEngaged
  // counts as released.
  void Drive(Ref<CarAudio>& car, CarSoundReadings r, float seconds) {
    car->Feed(r);
    StepSeconds(seconds, 1.0 / 45);
  }
};

TEST_F(CarSounds, ASurfaceChangeCrossFadesBusesAndPlaysTheNewSurfacesImpact) {
  auto car = AddCar();
  Drive(car, {.currentSpeed = 30, .currentSurfaceMaterial = MaterialType::Gravel}, 1);
  auto surfaces = car->Surfaces();
  EXPECT_EQ(LastShot(), "");  // the first surface makes no impact
  EXPECT_EQ(surfaces->ActiveBus(), 0);
  EXPECT_TRUE(surfaces->RollSource(0)->IsPlaying());
  EXPECT_EQ(surfaces->ScrubSource(0)->Volume(), 0);  // no drift, no scrub to hear

  // At speed 30 the impact strength (30 - 5) / 19 is about 1.3, beyond full. One frame is enough
  // to switch to the other bus while the old one begins to fade.
  Drive(car, {.currentSpeed = 30, .currentSurfaceMaterial = MaterialType::Tarmac}, 1.0f / 45);
  EXPECT_EQ(surfaces->ActiveBus(), 1);
  EXPECT_EQ(surfaces->Bus(0).state, SoundBus::State::FadeOut);
  EXPECT_EQ(LastShot(), "tarmac_medium");  // full strength, no heavy: the medium
  Drive(car, {.currentSpeed = 30, .currentSurfaceMaterial = MaterialType::Tarmac}, 0.2f);
  EXPECT_EQ(surfaces->Bus(1).state, SoundBus::State::Playing);
  EXPECT_EQ(surfaces->Bus(0).state, SoundBus::State::Muted);

  Drive(car, {.currentSpeed = 7, .currentSurfaceMaterial = MaterialType::Gravel}, 1.0f / 45);
  EXPECT_EQ(LastShot(), "gravel_medium");  // strength (7 - 5) / 19: the light is missing on gravel
  Drive(car, {.currentSpeed = 4, .currentSurfaceMaterial = MaterialType::Tarmac}, 1.0f / 45);
  EXPECT_EQ(LastShot(), "gravel_medium");  // too slow for an impact
  Drive(car, {.currentSpeed = 0, .currentSurfaceMaterial = MaterialType::Tarmac}, 1);
  EXPECT_LT(surfaces->Volume(), 0.01f);
  EXPECT_FALSE(surfaces->RollSource(surfaces->ActiveBus())->IsPlaying());
}

TEST_F(CarSounds, ABoostIgnitesOnceItsLoopStartsAndANewEngagementIgnitesAgain) {
  auto car = AddCar();
  auto boost = car->Boost();
  Drive(car, {.currentSpeed = 30, .currentSurfaceMaterial = MaterialType::Gravel}, 0.5f);
  Drive(car, {.currentSpeed = 30, .currentSurfaceMaterial = MaterialType::Gravel, .boostOrNitroEngaged = true},
        1.0f / 45);
  EXPECT_TRUE(boost->IsPlayingBoostSound());
  EXPECT_EQ(LastShot(), "ignite");
  int bus = boost->ActiveBus();
  // 1.5 s outlasts the 1 s ignition shot, so what still sounds is the loop.
  Drive(car, {.currentSpeed = 30, .boostOrNitroEngaged = true}, 1.5f);
  EXPECT_TRUE(boost->IsPlayingBoostLoop());
  EXPECT_EQ(boost->ActiveBus(), bus);  // one bus for the whole engagement
  EXPECT_TRUE(boost->LoopSource(bus)->IsPlaying());
  EXPECT_GT(boost->LoopSource(bus)->Volume(), 0.5f);

  Drive(car, {.currentSpeed = 30}, 0.5f);
  EXPECT_FALSE(boost->IsPlayingBoostSound());
  EXPECT_FALSE(boost->LoopSource(bus)->IsPlaying());
  Drive(car, {.currentSpeed = 30, .boostOrNitroEngaged = true}, 1.0f / 45);
  EXPECT_TRUE(boost->IsPlayingBoostSound());
}

TEST_F(CarSounds, LandingsPlayTheLevelWhoseLimitTheyExceed) {
  auto car = AddCar();
  auto impacts = car->Impacts();
  // The comparison is strict: 2, 6 and 11 equal a limit and still get the level below it, which
  // for 2 is silence.
  const std::pair<float, const char*> cases[] = {{1.5f, ""}, {2, ""}, {2.5f, "land_light"}, {6, "land_light"},
                                                  {6.5f, "land_medium"}, {11, "land_medium"}, {30, "land_high"}};
  for (auto [velocity, expected] : cases) {
    // No frame passes between the cases, so the shots all have play time 0; an earlier one left
    // running could be reported by LastShot in place of the new one.
    for (auto& s : OneShotSoundPlayer::Require().Pool()) s->Stop();
    impacts->PlayLandingSound(velocity);
    EXPECT_EQ(LastShot(), expected) << velocity;
  }
}

class Listening : public AudioTest {
 protected:
  Listening() : AudioTest(SoundDevice::Loopback) {}
};

TEST_F(Listening, TheListenerFollowsGlidesAndHearsASourceOnTheRightOnTheRight) {
  ASSERT_TRUE(sound.Audible()) << sound.OutputName();
  AddAudio();
  auto& listener = GlobalAudioListener::Require();
  Step();
  EXPECT_EQ(listener.Owner().Position(), Vec3(0));

  auto camera = Object::Create("Camera");
  camera->SetPosition({0, 2, -10});
  listener.SetFollowTarget(camera);
  Step();
  EXPECT_EQ(listener.Owner().Position(), camera->Position());

  // The source is 6 to the right of the camera, at the same height and depth, so a difference
  // between the ears comes from its side alone.
  auto right = AudioSystem::CreateSource(Object::Create("Right"), mixer_group::ENVIRONMENT, false);
  right->Owner().SetPosition({6, 2, -10});
  right->SetDistances(1, 50);
  right->SetClip(Tone(5));
  right->SetVolume(1);
  right->SetLoop(true);
  right->Play();
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE, 0);
  Step();
  sound.RenderLoopback(2048);
  auto out = sound.RenderLoopback(4410);
  double left = 0, rightEar = 0;
  // Even samples are the left ear, odd the right. The sums are energies, so a factor of 2 is about
  // 3 dB.
  for (size_t i = 0; i + 1 < out.size(); i += 2) left += out[i] * out[i], rightEar += out[i + 1] * out[i + 1];
  EXPECT_GT(rightEar, left * 2) << left << " " << rightEar;

  auto goal = Object::Create("Goal");
  goal->SetPosition({0, 2, 10});
  listener.SetFollowTarget(camera);
  // The glide runs from z = -10 to z = 10 in 1 s, so it should be near 0 at half time. At 1.1 s it
  // is over, and goal has replaced camera as the follow target.
  GlobalAudioListener::Require().MoveTo(goal, 1);
  Time::SetScale(0);  // glides run on real time
  StepSeconds(0.5);
  EXPECT_NEAR(listener.Owner().Position().z, 0, 1.0f);
  StepSeconds(0.6);
  EXPECT_EQ(listener.FollowTarget(), goal);
  EXPECT_EQ(listener.Owner().Position(), goal->Position());
  // The scale is static state, so it is set back before the test ends.
  Time::SetScale(1);
}

TEST_F(Listening, TwoAmbientBedsPlayNeitherAndOneFadesInOverTwoSeconds) {
  AddAudio();
  auto a = Object::Create("A")->Add<AmbientSound>(ClipRef(Tone(3)));
  auto b = Object::Create("B")->Add<AmbientSound>(ClipRef(Tone(3)));
  Step(2);
  EXPECT_FALSE(a->Source());
  EXPECT_FALSE(b->Source());
  // Both beds must be gone before the third is added, since two live beds play neither.
  Object::Destroy(a->OwnerRef());
  Object::Destroy(b->OwnerRef());
  Step();
  auto bed = Object::Create("Bed")->Add<AmbientSound>(ClipRef(Tone(3)), -6.0f);
  StepSeconds(1);
  ASSERT_TRUE(bed->Source());
  // Halfway through the 2 s fade the volume is half the target: 0.5 * 0.501 = 0.25. At 2.2 s it
  // has reached 0.501.
  EXPECT_NEAR(bed->Source()->Volume(), 0.5f * AudioSystem::GetAttenuation(-6), 0.03f);
  StepSeconds(1.2);
  EXPECT_NEAR(bed->Source()->Volume(), AudioSystem::GetAttenuation(-6), 1e-4f);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

class TrackAmbience : public testing::AudioTest {
 protected:
  explicit TrackAmbience(SoundDevice device = SoundDevice::Silent) : AudioTest(device, Addresses()) {}
  // The defaults cover interface sounds and songs; the ambience clips need catalogue entries of
  // their own to load.
  static std::vector<std::string> Addresses() {
    auto out = DefaultAddresses();
    for (const char* a : {"wind", "forest", "arctic", "jungle", "bird_1", "bird_2", "bird_3", "gusts", "insects",
                          "stream", "hum", "crowd"})
      out.push_back(std::string("sounds/ambience/") + a);
    return out;
  }
  ~TrackAmbience() override { EnvironmentSound::SetRacersLoaded(false); }

  static TrackSoundSpots Spots() {
    return {.roadside = {{30, 6, 0}, {-30, 6, 250}}, .start = Vec3(0, 0, -20), .water = {{12, 0, 400}}};
  }
  // The placed loops under the track's ambience, by their clip's last address part.
  static std::map<std::string, int> Loops(Ref<Object> track) {
    // Counts children by object name. Bird callers carry another component and are left out, and a
    // loop that was not placed has no key.
    std::map<std::string, int> out;
    auto ambience = track->Find("Ambience");
    for (auto& child : ambience->Children())
      if (child->Get<EnvironmentSound>()) ++out[child->Name()];
    return out;
  }
};

TEST_F(TrackAmbience, EachLandscapeHasItsBedAndReverbAndTheWoodsCallOnceTheRacersHaveLoaded) {
  struct Case {
    const char* biome;
    const char* bed;
    ReverbPreset reverb;
    size_t birds;
    std::map<std::string, int> loops;
  };
  const Case cases[] = {
      {"forest", "sounds/ambience/forest", ReverbPreset::Forest, 2, {{"Insects", 1}, {"Crowd", 1}, {"Stream", 1}}},
      {"desert", "sounds/ambience/wind", ReverbPreset::Outdoors, 0, {{"Hum", 1}, {"Crowd", 1}, {"Stream", 1}}},
      {"arctic", "sounds/ambience/arctic", ReverbPreset::Canyon, 0, {{"Gusts", 2}, {"Crowd", 1}, {"Stream", 1}}},
      {"jungle", "sounds/ambience/jungle", ReverbPreset::Forest, 2, {{"Insects", 2}, {"Crowd", 1}, {"Stream", 1}}},
      {"swamp", "sounds/ambience/wind", ReverbPreset::Outdoors, 0, {{"Hum", 1}, {"Crowd", 1}, {"Stream", 1}}}};
  AddAudio();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.biome);
    // The previous pass left the flag set, and the birds would then not wait for the racers.
    EnvironmentSound::SetRacersLoaded(false);
    auto track = Object::Create("Track");
    AddTrackAmbience(track, c.biome, Spots());
    EXPECT_EQ(Loops(track), c.loops);
    StepSeconds(0.5);
    auto bed = track->GetInChildren<AmbientSound>();
    ASSERT_TRUE(bed && bed->Source());
    EXPECT_TRUE(bed->Source()->IsPlaying());
    // The addresses share one tone file, so the sound itself would not show which bed was chosen;
    // the loaded clip is compared by pointer instead.
    ClipRef expected(c.bed);
    expected.Load();
    Step(2);
    EXPECT_EQ(bed->Source()->Clip(), expected.Get());
    EXPECT_EQ(AudioSystem::ReverbParameter("ReverbDecayTime"), ValuesOf(c.reverb).decayTime);

    auto ambience = track->Find("Ambience");
    ASSERT_TRUE(ambience);
    std::vector<Ref<PlayEnvironmentalSoundsRandomly>> birds;
    for (auto& child : ambience->Children())
      if (auto b = child->Get<PlayEnvironmentalSoundsRandomly>()) birds.push_back(b);
    ASSERT_EQ(birds.size(), c.birds);
    for (auto& b : birds) EXPECT_FALSE(b->Source());  // silent while the racers load
    EnvironmentSound::SetRacersLoaded(true);
    Step(3);
    for (auto& b : birds) {
      ASSERT_TRUE(b->Source());
      EXPECT_TRUE(b->Source()->IsPlaying());  // a call scheduled after its gap
      EXPECT_GE(b->ClipIndex(), 0);
      EXPECT_LT(b->ClipIndex(), 3);
    }
    for (auto& child : ambience->Children())
      if (auto loop = child->Get<EnvironmentSound>()) {
        ASSERT_TRUE(loop->Source()) << child->Name();
        EXPECT_TRUE(loop->Source()->IsPlaying()) << child->Name();
        EXPECT_TRUE(loop->Source()->Loop()) << child->Name();
      }
    // The old bed must be gone before the next landscape adds its own, or two beds would silence
    // each other.
    Object::Destroy(track);
    Step();
  }
}

class HeardAmbience : public TrackAmbience {
 protected:
  HeardAmbience() : TrackAmbience(SoundDevice::Loopback) {}
  // The RMS of a tenth of a second of what the listener hears, both ears.
  double Loudness() {
    sound.RenderLoopback(2048);
    auto out = sound.RenderLoopback(8820);
    double sum = 0;
    for (float v : out) sum += static_cast<double>(v) * v;
    return out.empty() ? 0 : std::sqrt(sum / static_cast<double>(out.size()));
  }
};

// A placed loop is heard in the race mix beside it, and not at all beyond its reach.
TEST_F(HeardAmbience, AStreamIsHeardBesideItAndNotBeyondItsReach) {
  ASSERT_TRUE(sound.Audible()) << sound.OutputName();
  AddAudio();
  AudioSystem::TransitionToMixerSnapshot(MixerSnapshots::RACE, 0);
  auto ears = Object::Create("Camera");
  ears->SetPosition({0, 0, 500});
  GlobalAudioListener::Require().SetFollowTarget(ears);
  auto track = Object::Create("Track");
  // Only water is given, so the stream at the origin is the placed loop being measured; the camera
  // starts 500 away from it.
  AddTrackAmbience(track, "desert", {.water = {{0, 0, 0}}});
  EnvironmentSound::SetRacersLoaded(true);
  StepSeconds(2.5);  // past the fade-in
  auto bed = track->GetInChildren<AmbientSound>();
  ASSERT_TRUE(bed && bed->Source());
  bed->Source()->Stop();  // the flat bed is heard everywhere; only the placed loop is measured
  Step();
  double far = Loudness();
  ears->SetPosition({0, 0, 3});
  Step();
  double near = Loudness();
  EXPECT_GT(near, 0.02) << near;
  EXPECT_LT(near, 0.7) << near;
  EXPECT_LT(far, near * 0.05) << far << " " << near;
}

}  // namespace
}  // namespace dravik
