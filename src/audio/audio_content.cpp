/*
 * Holds the game's sound content as code: interface sounds, songs, car sounds and track ambience,
 * with the clip addresses, levels and distances they use. The functions either return setup data
 * or build objects under a given parent. They name clips by address and load none themselves; the
 * ambience components load theirs when they start. The impact sets are built once and shared by
 * car surfaces and props, while car setups and track ambience are made anew on each call.
 */
#include "audio/audio_content.h"

#include <map>

namespace dravik {

// A row ties an enum value to an id spelt like it and to a clip whose file name is the same words
// in lower case with underscores. Every level is 0 dB, so apart from their names the rows differ
// only in priority, from 2 for HooverGeneric to 9 for Countdown.
std::vector<UISounds::Sound> GameInterfaceSounds() {
  // value, id, clip, level (dB), priority
  return {
      {AudioEnum::MenuClick, "MenuClick", "sounds/ui/menu_click", 0, 5},
      {AudioEnum::MenuClick2, "MenuClick2", "sounds/ui/menu_click_2", 0, 5},
      {AudioEnum::AcceptClick, "AcceptClick", "sounds/ui/accept_click", 0, 6},
      {AudioEnum::TabChange, "TabChange", "sounds/ui/tab_change", 0, 4},
      {AudioEnum::PageChange, "PageChange", "sounds/ui/page_change", 0, 4},
      {AudioEnum::StartRace, "StartRace", "sounds/ui/start_race", 0, 8},
      {AudioEnum::PopupOpen, "PopupOpen", "sounds/ui/popup_open", 0, 5},
      {AudioEnum::PopupClose, "PopupClose", "sounds/ui/popup_close", 0, 5},
      {AudioEnum::TooltipOpen, "TooltipOpen", "sounds/ui/tooltip_open", 0, 3},
      {AudioEnum::TooltipClose, "TooltipClose", "sounds/ui/tooltip_close", 0, 3},
      {AudioEnum::ChangeClothing, "ChangeClothing", "sounds/ui/change_clothing", 0, 5},
      {AudioEnum::NewLootbox, "NewLootbox", "sounds/ui/new_lootbox", 0, 7},
      {AudioEnum::LootboxTap, "LootboxTap", "sounds/ui/lootbox_tap", 0, 6},
      {AudioEnum::LootboxRewardCash, "LootboxRewardCash", "sounds/ui/lootbox_reward_cash", 0, 7},
      {AudioEnum::LootboxRewardGold, "LootboxRewardGold", "sounds/ui/lootbox_reward_gold", 0, 7},
      {AudioEnum::LootboxRewardOther, "LootboxRewardOther", "sounds/ui/lootbox_reward_other", 0, 7},
      {AudioEnum::StartLevelButton, "StartLevelButton", "sounds/ui/start_level_button", 0, 6},
      {AudioEnum::ChallengesRaceButton, "ChallengesRaceButton", "sounds/ui/challenges_race_button", 0, 6},
      {AudioEnum::CollectReward, "CollectReward", "sounds/ui/collect_reward", 0, 7},
      {AudioEnum::CollectRewardGold, "CollectRewardGold", "sounds/ui/collect_reward_gold", 0, 7},
      {AudioEnum::Landing1Star, "Landing1Star", "sounds/ui/landing_1_star", 0, 6},
      {AudioEnum::Drift1Star, "Drift1Star", "sounds/ui/drift_1_star", 0, 6},
      {AudioEnum::Boost, "Boost", "sounds/ui/boost", 0, 6},
      {AudioEnum::Countdown, "Countdown", "sounds/ui/countdown", 0, 9},
      {AudioEnum::Crashed1, "Crashed1", "sounds/ui/crashed_1", 0, 7},
      {AudioEnum::Finishline, "Finishline", "sounds/ui/finishline", 0, 8},
      {AudioEnum::Landing2Star, "Landing2Star", "sounds/ui/landing_2_star", 0, 6},
      {AudioEnum::Landing3Star, "Landing3Star", "sounds/ui/landing_3_star", 0, 6},
      {AudioEnum::Drift2Star, "Drift2Star", "sounds/ui/drift_2_star", 0, 6},
      {AudioEnum::Drift3Star, "Drift3Star", "sounds/ui/drift_3_star", 0, 6},
      {AudioEnum::Checkpoint, "Checkpoint", "sounds/ui/checkpoint", 0, 6},
      {AudioEnum::Crashed2, "Crashed2", "sounds/ui/crashed_2", 0, 7},
      {AudioEnum::Crashed3, "Crashed3", "sounds/ui/crashed_3", 0, 7},
      {AudioEnum::CarUnlock, "CarUnlock", "sounds/ui/car_unlock", 0, 8},
      {AudioEnum::BuyCar, "BuyCar", "sounds/ui/buy_car", 0, 7},
      {AudioEnum::BuyMoney, "BuyMoney", "sounds/ui/buy_money", 0, 7},
      {AudioEnum::StartGame, "StartGame", "sounds/ui/start_game", 0, 8},
      {AudioEnum::HooverGeneric, "HooverGeneric", "sounds/ui/hoover_generic", 0, 2},
      {AudioEnum::CarUpgrade, "CarUpgrade", "sounds/ui/car_upgrade", 0, 7},
      {AudioEnum::GarageLevelup, "GarageLevelup", "sounds/ui/garage_levelup", 0, 8},
      {AudioEnum::LootboxLoop, "LootboxLoop", "sounds/ui/lootbox_loop", 0, 6},
      {AudioEnum::LootboxDrop, "LootboxDrop", "sounds/ui/lootbox_drop", 0, 6},
      {AudioEnum::LootboxOpen, "LootboxOpen", "sounds/ui/lootbox_open", 0, 7},
      {AudioEnum::LootboxReveal, "LootboxReveal", "sounds/ui/lootbox_reveal", 0, 7},
      {AudioEnum::LootboxMoney, "LootboxMoney", "sounds/ui/lootbox_money", 0, 7},
      {AudioEnum::LootboxGeneric, "LootboxGeneric", "sounds/ui/lootbox_generic", 0, 6},
      {AudioEnum::CollectNitro, "CollectNitro", "sounds/ui/collect_nitro", 0, 7},
      {AudioEnum::TutorialSlowdown, "TutorialSlowdown", "sounds/ui/tutorial_slowdown", 0, 8},
      {AudioEnum::TutorialContinue, "TutorialContinue", "sounds/ui/tutorial_continue", 0, 8},
      {AudioEnum::CarUnveilIntro, "CarUnveilIntro", "sounds/ui/car_unveil_intro", 0, 8},
      {AudioEnum::CarUnveilLoop, "CarUnveilLoop", "sounds/ui/car_unveil_loop", 0, 6},
      {AudioEnum::WinnersCrowdCheer, "WinnersCrowdCheer", "sounds/ui/winners_crowd_cheer", 0, 6},
      {AudioEnum::SwooshIn, "SwooshIn", "sounds/ui/swoosh_in", 0, 4},
      {AudioEnum::SwooshOut, "SwooshOut", "sounds/ui/swoosh_out", 0, 4},
      {AudioEnum::Swoosh, "Swoosh", "sounds/ui/swoosh", 0, 4},
      {AudioEnum::Feedback1Star, "Feedback1Star", "sounds/ui/feedback_1_star", 0, 6},
      {AudioEnum::Feedback2Star, "Feedback2Star", "sounds/ui/feedback_2_star", 0, 6},
      {AudioEnum::Feedback3Star, "Feedback3Star", "sounds/ui/feedback_3_star", 0, 6},
      {AudioEnum::FeedbackFail, "FeedbackFail", "sounds/ui/feedback_fail", 0, 6},
      {AudioEnum::LootboxRewardCashBoost, "LootboxRewardCashBoost", "sounds/ui/lootbox_reward_cash_boost", 0, 7},
  };
}

MusicPlayer::Songs GameSongs() {
  // The named members must stay in the order the struct declares them, or this does not compile.
  return {.menu = {"sounds/music/menu_1", "sounds/music/menu_2", "sounds/music/menu_3"},
          .race = {"sounds/music/race_1", "sounds/music/race_2", "sounds/music/race_3", "sounds/music/race_4",
                   "sounds/music/race_5"},
          .ftue = "sounds/music/tutorial",
          .delayBetweenSongs = 2};
}

namespace {

// Builds a set that picks a sample at random. All its samples get the same level and pitch spread,
// so with a single clip only the pitch can vary from play to play.
OneShotSoundRef Shot(std::string id, std::vector<std::string> clips, float pitchSpread, float attenuation = 0) {
  std::vector<OneShotSound::Sample> samples;
  samples.reserve(clips.size());
  for (auto& c : clips) samples.push_back({ClipRef(std::move(c)), attenuation, pitchSpread});
  return std::make_shared<OneShotSound>(std::move(id), OneShotSound::PlayMode::Random, std::move(samples));
}

// One row of the surface table below. loops completes the path of the roll and scrub clips;
// impacts is the first half of an impact set's id and must be soft, hard, wood or metal.
struct Family {
  const char* loops;
  const char* impacts;
  float rollLevel, scrubLevel;
  float pitchAlternate;  // 0, or a small spread with a low base pitch
  float basePitch;
};

// Four materials by three weights give twelve sets of one clip each, made on the first call and
// kept. For example, wood and light give the id wood_light and the clip
// sounds/cars/impacts/wood_light. Callers copy the shared reference, so a surface and a prop can
// hold the same set.
const std::map<std::string, OneShotSoundRef>& ImpactSets() {
  static const std::map<std::string, OneShotSoundRef> sets = [] {
    std::map<std::string, OneShotSoundRef> out;
    for (const char* m : {"soft", "hard", "wood", "metal"})
      for (const char* w : {"light", "medium", "heavy"}) {
        std::string id = std::string(m) + "_" + w;
        out[id] = Shot(id, {"sounds/cars/impacts/" + id}, 0.06f);
      }
    return out;
  }();
  return sets;
}

}  // namespace

// The weight is light, medium or heavy, so the setting called high takes heavy. It must not be
// null, as it is joined to a string.
EnvironmentImpactSounds::Setting PropImpact(const std::string& material, float minVelocity, const char* weight) {
  auto it = ImpactSets().find(material + "_" + weight);
  // An unknown pair yields a null sound with the speed kept, where the at() calls in GameCarAudio
  // would throw.
  return {minVelocity, it == ImpactSets().end() ? nullptr : it->second};
}

CarAudio::Setup GameCarAudio() {
  // Seventeen materials share nine pairs of loops, so related ones are told apart by level and
  // pitch: gravel and rock use the same clips at base pitches 0.8 and 0.7. A material with no row
  // gets no entry in the setup.
  static const std::map<MaterialType, Family> FAMILIES{
      {MaterialType::Gravel, {"gravel", "hard", -2, -4, 0.3f, 0.8f}},
      {MaterialType::Rock, {"gravel", "hard", -2, -4, 0.3f, 0.7f}},
      {MaterialType::Dirt, {"dirt", "soft", -2, -4, 0.3f, 0.8f}},
      {MaterialType::Tarmac, {"tarmac", "hard", -4, -3, 0.25f, 0.8f}},
      {MaterialType::Concrete, {"tarmac", "hard", -4, -3, 0.25f, 0.9f}},
      {MaterialType::Sand, {"sand", "soft", -3, -4, 0.2f, 0.8f}},
      {MaterialType::DeepSand, {"sand", "soft", -1, -3, 0.2f, 0.7f}},
      {MaterialType::Mud, {"mud", "soft", -2, -4, 0, 1}},
      {MaterialType::DeepMud, {"mud", "soft", 0, -3, 0, 0.85f}},
      {MaterialType::Water, {"water", "soft", -1, -3, 0, 1}},
      {MaterialType::Snow, {"snow", "soft", -3, -4, 0.2f, 0.8f}},
      {MaterialType::DeepSnow, {"snow", "soft", -1, -3, 0.2f, 0.7f}},
      {MaterialType::SolidWood, {"wood", "wood", -3, -4, 0.2f, 0.8f}},
      {MaterialType::WoodConstruct, {"wood", "wood", -3, -4, 0.2f, 0.85f}},
      {MaterialType::PlywoodRamp, {"wood", "wood", -2, -4, 0.2f, 0.9f}},
      {MaterialType::SheetMetal, {"metal", "metal", -4, -4, 0.2f, 0.9f}},
      {MaterialType::DenseMetal, {"metal", "metal", -4, -4, 0.2f, 0.8f}},
  };
  CarAudio::Setup setup;
  auto& s = setup.surfaces;
  s.minSpeed = 2;
  s.maxSpeed = 45;
  s.attenuationLow = -20;
  s.attenuationHigh = -2;
  s.volumeCurve = Curve::EaseInOut(0, 0, 1, 1);
  // The response starts at 0.1 instead of 0, so the weakest impact still gets some; halfway gives
  // 0.55.
  s.impactResponseCurve = Curve::Linear(0, 0.1f, 1, 1);
  // A map is walked in key order, so the surfaces come out by MaterialType value and not as
  // written above.
  for (auto& [type, f] : FAMILIES) {
    std::string base = std::string("sounds/cars/surfaces/") + f.loops;
    SurfaceSound sound;
    sound.surfaceType = type;
    // Mind the order: Family lists pitchAlternate before basePitch, while the loop takes the base
    // pitch first. Mud gives sounds/cars/surfaces/mud_roll at level -2, base pitch 1 and no
    // spread.
    sound.roll = {ClipRef(base + "_roll"), f.rollLevel, f.basePitch, f.pitchAlternate};
    sound.scrub = {ClipRef(base + "_scrub"), f.scrubLevel, f.basePitch, f.pitchAlternate};
    // at() throws std::out_of_range if a row names a material with no impact set, so a misspelt
    // name stops the setup at once.
    sound.light = ImpactSets().at(std::string(f.impacts) + "_light");
    sound.medium = ImpactSets().at(std::string(f.impacts) + "_medium");
    sound.heavy = ImpactSets().at(std::string(f.impacts) + "_heavy");
    s.surfaces.push_back(std::move(sound));
  }
  setup.boost = {{ClipRef("sounds/cars/boost_loop"), -2, 1, 0},
                 Shot("boost_ignite", {"sounds/cars/boost_ignite_1", "sounds/cars/boost_ignite_2"}, 0.05f)};
  // The thresholds rise 2, 6, 11 from light to high, and the high landing uses the clips named
  // heavy.
  setup.landingLight = {2, Shot("landing_light", {"sounds/cars/landing_light_1", "sounds/cars/landing_light_2"}, 0.08f)};
  setup.landingMedium = {6, Shot("landing_medium", {"sounds/cars/landing_medium_1", "sounds/cars/landing_medium_2"}, 0.08f)};
  setup.landingHigh = {11, Shot("landing_heavy", {"sounds/cars/landing_heavy_1", "sounds/cars/landing_heavy_2"}, 0.08f)};
  setup.crash = Shot("crash", {"sounds/cars/crash"}, 0.05f);
  return setup;
}

namespace {

// A placed loop under the ambience, started at a random point so that neighbours never sound in step.
void AddLoop(Ref<Object> ambience, const char* name, Vec3 at, const char* clip, float attenuation, float minDistance,
             float maxDistance) {
  auto o = Object::Create(name, ambience);
  o->SetPosition(at);
  // autoPlay and looping keep their default of true, so the loop fades in by itself once the
  // racers are loaded.
  o->Add<EnvironmentSound>(EnvironmentSound::Setup{.clip = ClipRef(std::string("sounds/ambience/") + clip),
                                                   .attenuation = attenuation,
                                                   .minDistance = minDistance,
                                                   .maxDistance = maxDistance,
                                                   .randomizeClipStartPoint = true});
}

}  // namespace

void AddTrackAmbience(Ref<Object> parent, const std::string& biome, const TrackSoundSpots& spots) {
  enum class Loop { None, Gusts, Insects };
  struct Place {
    const char* bed;
    ReverbPreset reverb;
    bool birds;
    Loop roadside;
    // It must be at least 1, since 0 would keep the walk over the roadside spots from ever moving
    // on.
    int every;    // a loop at every n-th roadside spot
    bool hum;     // the generators behind the start
  };
  static const std::map<std::string, Place> PLACES{
      {"desert", {"wind", ReverbPreset::Outdoors, false, Loop::None, 1, true}},
      {"forest", {"forest", ReverbPreset::Forest, true, Loop::Insects, 2, false}},
      {"arctic", {"arctic", ReverbPreset::Canyon, false, Loop::Gusts, 1, false}},
      {"jungle", {"jungle", ReverbPreset::Forest, true, Loop::Insects, 1, false}},
  };
  auto it = PLACES.find(biome);
  // An unknown biome sounds like the desert, so that row must stay in the table; at() throws
  // without it.
  const Place& place = it == PLACES.end() ? PLACES.at("desert") : it->second;
  auto ambience = Object::Create("Ambience", parent);
  ambience->Add<AmbientSound>(ClipRef(std::string("sounds/ambience/") + place.bed), -8);
  ambience->Add<MasterReverb>(place.reverb);

  // With every at 2 and five spots, the loops sit at spots 0, 2 and 4. The desert has no roadside
  // loop, so the walk adds nothing there.
  for (size_t i = 0; i < spots.roadside.size(); i += static_cast<size_t>(place.every)) {
    if (place.roadside == Loop::Gusts) AddLoop(ambience, "Gusts", spots.roadside[i], "gusts", -4, 12, 150);
    if (place.roadside == Loop::Insects) AddLoop(ambience, "Insects", spots.roadside[i], "insects", -9, 6, 70);
  }
  if (spots.start) {
    // The offsets below are true distances only if startRight has length 1. The crowd is then 16
    // to the right of the start and the hum 28 to the left, 44 apart sideways.
    Vec3 right = spots.startRight;
    AddLoop(ambience, "Crowd", *spots.start + right * 16.0f + axis::UP * 1.5f, "crowd", -6, 10, 90);
    if (place.hum) AddLoop(ambience, "Hum", *spots.start - right * 28.0f + axis::UP * 2.0f, "hum", -8, 8, 80);
  }
  for (const Vec3& at : spots.water) AddLoop(ambience, "Stream", at, "stream", -5, 5, 60);

  // The birds come last, so this return skips nothing else.
  if (!place.birds) return;
  // Birds ignore the every step: five spots in the forest give three insect loops but five bird
  // sources, each drawing its own clips and gaps.
  for (const Vec3& spot : spots.roadside) {
    auto birds = Object::Create("Birds", ambience);
    birds->SetPosition(spot);
    birds->Add<PlayEnvironmentalSoundsRandomly>(PlayEnvironmentalSoundsRandomly::Setup{
        .clips = {"sounds/ambience/bird_1", "sounds/ambience/bird_2", "sounds/ambience/bird_3"},
        .minPredelay = 3,
        .maxPredelay = 9,
        .attenuation = -6,
        .minDistance = 8,
        .maxDistance = 90});
  }
}

// Makes the Audio object and its children. Nothing here looks for an existing set, so a second
// call would build another. The listener is given no target and stays at the origin until one is
// set.
void AddGameAudio(Ref<Object> root) {
  auto audio = Object::Create("Audio", root);
  audio->Add<AudioSystem>();
  Object::Create("Music", audio)->Add<MusicPlayer>(GameSongs());
  Object::Create("InterfaceSounds", audio)->Add<UISounds>(GameInterfaceSounds(), std::string(mixer_group::INTERFACE));
  Object::Create("OneShots", audio)->Add<OneShotSoundPlayer>(std::string(mixer_group::ONE_SHOTS));
  Object::Create("Listener", audio)->Add<GlobalAudioListener>();
}

}  // namespace dravik
