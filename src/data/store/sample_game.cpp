/*
 * Loads the four JSON documents of a sample game and checks that they agree with one another.
 * CheckSampleGame builds a Checker, whose constructor collects the known ids, then runs its passes
 * in turn; a failed rule adds a message and the pass goes on, so one run can report many problems.
 * SampleTextKeys and SampleAddresses walk the same documents to gather localisation keys and asset
 * addresses, which the check compares with the sets the caller supplies. The game is only read,
 * and the checker refers to it without copying, so it must outlive the check.
 */
#include "data/store/sample_game.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "data/assembly/target_type.h"
#include "data/enums/customization_type.h"

namespace dravik {
namespace {

// Reads and parses one document. The output is assigned only after a successful parse, so a
// failure leaves it as it was, and the error pointer may be null when the caller wants no message.
template <class T>
bool ReadDocument(const std::filesystem::path& file, T& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  // Copies the stream's whole buffer; an empty file leaves the text empty, and the parser then
  // decides what that means.
  text << in.rdbuf();
  std::string why;
  auto parsed = json::Parse<T>(text.str(), true, &why);
  if (!parsed) {
    if (error) *error = file.filename().string() + ": " + why;
    return false;
  }
  out = std::move(*parsed);
  return true;
}

// The qualities a device preset may name: never the desktop-only ultra setting.
bool IsServedQuality(const std::string& quality) {
  return quality == "Low" || quality == "Medium" || quality == "High";
}

// Going through unsigned char matters: std::tolower has undefined behaviour for a negative value,
// which a plain char above 127 can become.
std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The id inside a structured reward value ({"id": "CAR", "value": 5}); empty when there is none.
std::string InnerId(const ResourceValue& r) {
  // Text that isn't JSON, a missing "id" and an "id" that isn't a string all end as an empty
  // string, which callers look up like any other id and so report as unknown.
  auto tree = Json::Parse(r.value);
  if (!tree) return {};
  auto* id = tree->Find("id");
  return id && id->GetString() ? *id->GetString() : std::string();
}

// Every reward and price of the sample, with where it stands.
std::vector<std::pair<std::string, const ResourceValue*>> AllResources(const SampleGame& g) {
  // The list keeps pointers into the game, so it must not outlive the game. Resource sees only
  // what is gathered here: a new place that can hold a reward has to be added, or its ids go
  // unchecked.
  std::vector<std::pair<std::string, const ResourceValue*>> all;
  auto add = [&](const std::string& where, const ResourceValue& r) { all.emplace_back(where, &r); };
  auto& b = g.blob;
  for (auto& car : b.configData)
    for (auto& rung : car.rankings)
      if (rung.reward) add("car " + car.id + " ranking " + rung.id, *rung.reward);
  for (auto& l : b.leagueConfig)
    if (l.oneTimeReward) add("league " + l.leagueId, *l.oneTimeReward);
  for (auto& e : b.careerData)
    for (auto& m : e.missions) {
      for (auto& r : m.rewardResources) add("career mission " + m.missionId, r);
      for (auto& r : m.claimableResources) add("career mission " + m.missionId, r);
    }
  for (auto& s : b.repTrackRewards.values) add("reputation track", s.reward);
  for (auto& t : b.rewardTracks.tracks)
    for (auto& s : t.rewards) add("loyalty track " + t.id, s.reward);
  for (auto& level : b.license.levels) {
    for (auto& m : level.missions) add("licence mission " + m.missionId, m.missionReward);
    for (auto& r : level.rewards) add("licence level " + level.id, r);
  }
  for (auto& tier : b.teamsData.tiers) add("team tier", tier.missionReward);
  for (auto& t : b.teamsData.seasonEnd.tiers)
    for (auto& r : t.resourceRewards) add("team season end", r);
  for (auto& e : g.events.events) {
    if (e.rewards)
      for (auto& item : e.rewards->items) add("event " + e.id + " reward " + item.id, item.reward);
    for (auto& board : e.uiDefinition.leaderboard)
      for (auto& r : board.leaderboardRewards)
        if (r.ingameReward) add("event " + e.id + " board " + board.id, *r.ingameReward);
    for (auto& race : e.parameters.raceParams)
      for (auto& tier : race.tieredResources) add("event " + e.id + " tier", tier.rewardResource);
  }
  for (auto& block : g.shop.blocks)
    for (auto& item : block.items)
      for (auto& r : item.contents) add("shop offer " + item.id, r);
  // A step with both rewards gives two entries under the same label, so a message names the score
  // but not which of the two is at fault.
  for (auto& step : g.season.seasonRewardTrack) {
    if (step.freeReward) add("season step " + std::to_string(step.score), *step.freeReward);
    if (step.paidReward) add("season step " + std::to_string(step.score), *step.paidReward);
  }
  return all;
}

// Runs the rules over one game. The id sets are filled on construction, so the passes don't depend
// on one another; their order only sets the order of the messages.
class Checker {
 public:
  explicit Checker(const SampleGame& game) : g(game), b(game.blob) {
    for (auto& c : b.configData) cars.insert(c.id);
    for (auto& t : b.tracks) tracks.insert(t.id);
    for (auto& m : b.mentorData) mentors.insert(m.mentorId);
    for (auto& c : b.clothing.clothes) clothes.insert(c.id);
  }

  // Fail fills the errors; warnings are added from outside, by the address check in
  // CheckSampleGame.
  SampleCheck result;

  void Fail(const std::string& what) { result.errors.push_back(what); }

  void Car(const std::string& id, const std::string& where) {
    if (!cars.contains(id)) Fail("unknown car \"" + id + "\" in " + where);
  }
  void Track(const std::string& id, const std::string& where) {
    if (!tracks.contains(id)) Fail("unknown track \"" + id + "\" in " + where);
  }

  // Checks references between records: each id named by a setting, mission, event, reward or loot
  // box must belong to a record that exists.
  void Ids() {
    Car(b.sharedConfig.defaultCar, "sharedConfig.defaultCar");
    if (!cars.contains("DRAVIK_BASIC")) Fail("no car \"DRAVIK_BASIC\"");
    // A wrong count doesn't end the check; the ids that are present are still looked up below.
    if (b.sharedConfig.ftueCarSelection.size() != 2) Fail("sharedConfig.ftueCarSelection needs two car ids");
    for (auto& id : b.sharedConfig.ftueCarSelection) Car(id, "sharedConfig.ftueCarSelection");
    for (auto& list : b.garage.carLists)
      for (auto& id : list.cars) Car(id, "garage.carLists level " + std::to_string(list.level));
    for (auto& e : b.careerData)
      for (auto& m : e.missions) Track(m.trackId, "career mission " + m.missionId);
    for (auto& e : g.events.events) {
      for (auto& t : e.parameters.trackParams) Track(t.trackId, "event " + e.id);
      if (e.parameters.carParams)
        for (auto& p : *e.parameters.carParams)
          for (auto& c : p.cars) Car(c.id, "event " + e.id + " carParams");
      // An empty phase id is allowed and means no phase is looked up; any other must be a phase of
      // the same event.
      for (auto& t : e.parameters.trackParams)
        if (!t.phaseId.empty() && !e.GetPhase(t.phaseId))
          Fail("unknown phase \"" + t.phaseId + "\" in event " + e.id + " trackParams");
    }
    for (auto id : {"MENTOR_1", "MENTOR_2", "MENTOR_10"})
      if (!mentors.contains(id)) Fail(std::string("no mentor \"") + id + "\"");
    for (auto& [where, r] : AllResources(g)) Resource(*r, where);
    for (auto& box : b.lootboxes) {
      std::string where = "loot box " + box.id;
      if (box.slots.empty()) Fail(where + " has no slots");
      for (auto& slot : box.slots) {
        if (slot.drops.empty()) Fail(where + ": a slot without drops");
        for (auto& drop : slot.drops) {
          // Both ends are inclusive, so 5 to 5 passes and 5 to 4 fails. A weight of 0 is rejected,
          // since such a drop could not be drawn by weight.
          if (drop.min < 0 || drop.max < drop.min || drop.weight <= 0) Fail(where + ": a drop's range or weight");
          if (drop.type == ResourceType::Blueprint) {
            if (drop.itemIds.empty()) Fail(where + ": a blueprint drop names no car");
            for (auto& id : drop.itemIds) Car(id, where);
          }
        }
      }
    }
  }

  // Looks up the id a resource carries, whose place depends on the type. Loot boxes and clothing
  // have the plain id as the value; blueprints, mentor tokens and customisations have it inside a
  // JSON object, read by InnerId.
  void Resource(const ResourceValue& r, const std::string& where) {
    switch (r.ID()) {
      case ResourceType::Undefined:
        Fail("unknown resource type \"" + r.id + "\" in " + where);
        break;
      case ResourceType::Blueprint:
        Car(InnerId(r), where);
        break;
      case ResourceType::LootboxClosed:
        if (!b.FindLootbox(r.value)) Fail("unknown loot box \"" + r.value + "\" in " + where);
        break;
      case ResourceType::MentorToken:
        if (!mentors.contains(InnerId(r))) Fail("unknown mentor \"" + InnerId(r) + "\" in " + where);
        break;
      case ResourceType::Clothing:
        if (!clothes.contains(r.value)) Fail("unknown clothing \"" + r.value + "\" in " + where);
        break;
      case ResourceType::Perk: {
        // The whole value must parse as an id with an integer, so a malformed number fails here
        // even when the perk exists.
        auto pair = json::Parse<IdValue<int32_t>>(r.value);
        if (!pair || !b.perks.GetPerk(pair->id)) Fail("unknown perk \"" + r.value + "\" in " + where);
        break;
      }
      case ResourceType::Customization:
        if (!b.carCustomizations.items.contains(InnerId(r)))
          Fail("unknown customisation \"" + InnerId(r) + "\" in " + where);
        break;
      // The remaining types are accepted without a lookup.
      default:
        break;
    }
  }

  // Checks each car against its assembly and its own upgrade tables, then the garage tables that
  // the cars draw on.
  void CarsAndGarage() {
    static const char* const POINTS[] = {"BODY", "WHEEL_LF", "WHEEL_LB", "WHEEL_RF", "WHEEL_RB"};
    // Catches an assembly without a car; the loop below catches a car without an assembly.
    for (auto& a : b.carAssemblies) Car(a.id, "carAssemblies");
    int uncommonLow = 0;
    for (auto& car : b.configData) {
      std::string name = "car " + car.id;
      if (car.GetTier() == CarTier::Undefined || car.GetRarity() == Rarity::Undefined)
        Fail(name + ": unknown tier or rarity");
      // Counted over all cars and compared with the required three after the loop.
      if (car.GetRarity() == Rarity::Uncommon && (car.GetTier() == CarTier::C || car.GetTier() == CarTier::D))
        ++uncommonLow;
      auto* assembly = b.GetDataWithID<DataCarAssembly>(car.id);
      if (!assembly) {
        Fail(name + " has no carAssemblies entry");
      } else {
        if (assembly->combiner.empty()) Fail(name + ": assembly without combiner");
        // A point that exists but lists no prefab fails just like a missing one.
        for (auto* point : POINTS) {
          auto it = std::find_if(assembly->assemblyPoints.begin(), assembly->assemblyPoints.end(),
                                 [&](const DataAssemblyPoint& p) { return p.attachTarget == point; });
          if (it == assembly->assemblyPoints.end() || it->availablePrefabs.empty())
            Fail(name + ": assembly point " + point + " missing or without an address");
        }
      }
      // One cap per rank, starting with rank 0, while blueprint counts belong to the moves between
      // ranks. Caps of 0, 3 and 6 therefore need two blueprint counts.
      auto& caps = car.stats.statUpgradeStepsAtRank;
      if (caps.empty() || car.blueprintTokensAtRank.size() + 1 != caps.size())
        Fail(name + ": blueprintTokensAtRank needs one entry less than statUpgradeStepsAtRank");
      // The emptiness test comes first because front and back on an empty vector are undefined.
      if (!caps.empty() && (caps.front() != 0 || caps.back() > 13))
        Fail(name + ": the caps must start at 0 and end at 13 or less");
      if (car.stats.stats.size() != 4) Fail(name + ": needs the four stats");
      // Steps are indexed from 0 up to the highest cap, so a last cap of 13 needs 14 entries.
      for (auto& stat : car.stats.stats)
        if (!caps.empty() && static_cast<int32_t>(stat.steps.size()) != caps.back() + 1)
          Fail(name + ": stat " + EnumText(stat.id) + " needs " + std::to_string(caps.back() + 1) + " steps");
      auto& hidden = car.stats.hiddenStats;
      if (hidden.steering != 1 || hidden.mass < 24 || hidden.mass > 26)
        Fail(name + ": hiddenStats must have steering 1 and mass near 25");
    }
    if (uncommonLow < 3) Fail("the qualifier needs three Uncommon cars of tier C or D");

    // All 15 combinations must be present, whether or not a car uses them.
    for (auto tier : {"D", "C", "B", "A", "S"})
      for (auto rarity : {"UNCOMMON", "RARE", "EPIC"})
        if (!b.garage.GetDataRarityGaragePoints(ParseEnum<CarTier>(tier), ParseEnum<Rarity>(rarity)))
          Fail(std::string("garage.tiers has no points for ") + tier + " " + rarity);
    // The position must equal the level, so a list starting at level 1 fails at each of the three
    // positions. Lists after the third are not examined.
    for (size_t i = 0; i < 3; ++i)
      if (b.garage.carLists.size() <= i || b.garage.carLists[i].level != static_cast<int32_t>(i))
        Fail("garage.carLists must hold levels 0, 1 and 2 in order");
    auto& needs = b.garage.levelPointRequirements;
    if (needs.empty()) Fail("garage.levelPointRequirements is empty");
    for (auto& id : b.sharedConfig.ftueCarSelection) {
      auto* car = b.GetDataWithID<DataCarConfig>(id);
      auto* points = car ? b.garage.GetDataRarityGaragePoints(car->GetTier(), car->GetRarity()) : nullptr;
      // Skips a starter car with nothing to compare, which also keeps needs[0] from being read on
      // an empty list.
      if (!points || needs.empty()) continue;
      // With a first requirement of 10, the first stat upgrade must earn at least 10 and reaching
      // rank 1 at most 9. The unlock alone then leaves the level unreached, and the first upgrade
      // reaches it.
      if (points->GetPointsGainAtLevel(1) < needs[0])
        Fail("starter car " + id + ": the first stat upgrade must reach the first garage level");
      if (points->GetPointsGainAtRank(1) >= needs[0])
        Fail("starter car " + id + ": unlocking it must not use up the first garage level");
    }
  }

  // Checks the driver's clothes: sets name known items, the first starting set covers the six
  // slots, and each of those slots has one default item.
  void Driver() {
    auto& c = b.clothing;
    for (auto& set : c.sets)
      for (auto& id : set.items)
        if (!clothes.contains(id)) Fail("unknown clothing \"" + id + "\" in set " + set.id);
    if (b.sharedConfig.initialClothingSets.empty()) Fail("sharedConfig.initialClothingSets is empty");
    for (auto& id : b.sharedConfig.initialClothingSets)
      if (!c.GetSet(id)) Fail("unknown clothing set \"" + id + "\" in sharedConfig.initialClothingSets");
    if (!b.sharedConfig.initialClothingSets.empty()) {
      // Only the first starting set has to cover every slot; the others just have to exist. The
      // result is keyed by target type, so the slot names are converted before the lookup.
      auto items = c.GetSetItems(b.sharedConfig.initialClothingSets.front());
      for (auto slot : {"HELMET", "JACKET", "SHIRT", "PANTS", "GLOVES", "BOOTS"})
        if (!items.contains(DeserializeTargetType(slot)))
          Fail(std::string("the first initial clothing set must cover ") + slot);
    }
    if (!c.GetItem("JACKET_NONE")) Fail("no clothing \"JACKET_NONE\"");
    bool shirtless = false;
    std::map<std::string, int> defaults;
    for (auto& item : c.clothes) {
      // One jacket that excludes the shirt slot is enough for the whole catalogue.
      if (item.attachSlot == "JACKET" && std::ranges::count(item.excludeSlots, "SHIRT")) shirtless = true;
      if (item.isDefault) ++defaults[item.attachSlot];
      for (auto& a : item.clothingAssemblies)
        if (a.malePrefab.empty() || a.femalePrefab.empty())
          Fail("clothing " + item.id + " needs a male and a female address");
    }
    if (!shirtless) Fail("no jacket excludes \"SHIRT\"");
    // Indexing the map creates a count of 0 for a slot without a default, so none and two are both
    // reported.
    for (auto slot : {"HELMET", "JACKET", "SHIRT", "PANTS", "GLOVES", "BOOTS"})
      if (defaults[slot] != 1) Fail(std::string("clothing slot ") + slot + " needs exactly one default");
    if (b.sharedConfig.skinColors.empty()) Fail("sharedConfig.skinColors is empty");
    // The length test runs first, so front is not called on an empty string. "#AABBC" also has six
    // characters, which is why the '#' is tested separately.
    for (auto& skin : b.sharedConfig.skinColors)
      if (skin.size() != 6 || skin.front() == '#') Fail("skin colour \"" + skin + "\" must be RRGGBB without '#'");
  }

  // Checks type, car and colour format for each customisation while counting defaults in two maps,
  // one for shared items and one for items tied to a car; the counts are judged after the loop.
  void Customisations() {
    std::map<std::string, int> shared;            // type -> defaults without a car
    std::map<std::string, int> perCar;            // car + type -> defaults
    for (auto& [id, item] : b.carCustomizations.items) {
      auto type = ParseEnum<CustomizationType>(item.type);
      if (type == CustomizationType::Undefined) Fail("customisation " + id + ": unknown type");
      if (item.carId) Car(*item.carId, "customisation " + id);
      bool colour = type == CustomizationType::DecalColor || type == CustomizationType::PaintColor ||
                    type == CustomizationType::Color;
      // Seven characters including the '#', unlike the skin colours, which have six and no '#'.
      // The optional data is tested before it is read.
      if (colour && (!item.data || item.data->size() != 7 || item.data->front() != '#'))
        Fail("customisation " + id + ": a colour needs \"#RRGGBB\"");
      // The id rule and the counts below concern defaults only.
      if (!item.isDefault) continue;
      if (id.find("DEFAULT") == std::string::npos) Fail("default customisation " + id + " needs DEFAULT in its id");
      // The key joins car and type with a space, the same form the per-car check builds below; the
      // two must stay alike or every count reads 0.
      if (item.carId)
        ++perCar[*item.carId + " " + item.type];
      else
        ++shared[item.type];
    }
    for (auto type : {"DECAL", "PAINT"})
      if (shared[type] != 1) Fail(std::string("customisations need exactly one shared default ") + type);
    // Each car needs its own default for both colours; a shared default doesn't count here.
    for (auto& car : b.configData)
      for (auto type : {"DECAL_COLOR", "PAINT_COLOR"})
        if (perCar[car.id + " " + type] != 1)
          Fail("car " + car.id + " needs exactly one default " + type);
  }

  // Checks the ids and properties required of the licence, shop, device presets and events.
  void LicenceShopAndDevices() {
    auto& levels = b.license.levels;
    const DataLicenseMission* m1 = nullptr;
    const DataLicenseMission* m2 = nullptr;
    // Neither loop stops at a match, so if a mission id is repeated, the last one is the one
    // checked.
    for (auto& level : levels)
      for (auto& m : level.missions) {
        if (m.missionId == "level_0_mission_1") m1 = &m;
        if (m.missionId == "level_0_mission_2") m2 = &m;
      }
    if (!m1) Fail("no licence mission \"level_0_mission_1\"");
    // Testing the pointer first avoids a second message, and a null read, when the mission is
    // missing.
    if (m1 && m1->missionReward.ValueAsInteger() <= 0) Fail("licence mission level_0_mission_1 needs a visible reward");
    if (!m2) Fail("no licence mission \"level_0_mission_2\"");
    if (m2 && m2->RedirectType() == LicenseRedirectType::Undefined)
      Fail("licence mission level_0_mission_2 needs a redirect");
    if (!levels.empty() && !levels.back().missions.empty()) Fail("the last licence level must have no missions");

    std::set<std::string> tabs;
    // All tabs are gathered before the blocks are read, because each block's tab is looked up in
    // this set.
    for (auto& t : g.shop.tabs) {
      tabs.insert(t.tabId);
      // The dash is the separator in licence redirects such as "SHOP-TOKEN_STORE", which are cut
      // at the first one.
      if (t.tabId.find('-') != std::string::npos) Fail("shop tab \"" + t.tabId + "\" has a '-' in its id");
    }
    for (auto id : {"SHOP", "TOKEN_STORE"})
      if (!tabs.contains(id)) Fail(std::string("no shop tab \"") + id + "\"");
    std::set<std::string> blocks;
    for (auto& block : g.shop.blocks) {
      blocks.insert(block.id);
      if (block.id.find('-') != std::string::npos) Fail("shop block \"" + block.id + "\" has a '-' in its id");
      // The main menu's box is on no tab of the shop; every other block is on one.
      bool menu = block.id == "main_menu_widget";
      if (menu && tabs.contains(block.tab)) Fail("shop block main_menu_widget must be on no listed tab");
      if (!menu && !tabs.contains(block.tab)) Fail("unknown shop tab \"" + block.tab + "\" in block " + block.id);
      for (auto& item : block.items)
        if (item.PriceType() == PurchasePriceType::Undefined) Fail("shop offer " + item.id + " needs one price");
    }
    for (auto id : {"hard", "main_menu_widget"})
      if (!blocks.contains(id)) Fail(std::string("no shop block \"") + id + "\"");
    // The field is marked optional in the document, yet the sample has to name an offer that
    // exists.
    if (!g.shop.FindItemById(b.sharedConfig.ftueOffer))
      Fail("unknown shop offer \"" + b.sharedConfig.ftueOffer + "\" in sharedConfig.ftueOffer");

    auto& presets = b.baseGameplayValues.devicePresets;
    // Iterates over pointers so that neither table is copied. The quality names are compared
    // exactly, so "low" fails where "Low" passes.
    for (auto* table : {&presets.androidGPUs, &presets.iOSModels})
      for (auto& [device, preset] : *table)
        if (!IsServedQuality(preset.quality))
          Fail("device preset " + device + ": quality \"" + preset.quality + "\" is not served");

    // One event of each listed mode is enough; further events and other modes are accepted.
    std::set<EventMode> modes;
    for (auto& e : g.events.events) modes.insert(e.Mode());
    for (auto mode : {EventMode::RAW, EventMode::CarHunt, EventMode::Map, EventMode::WeeklyFastest})
      if (!modes.contains(mode)) Fail("no event of mode " + EnumText(mode));
  }

 private:
  const SampleGame& g;
  const StaticDataBlob& b;
  // Filled once by the constructor from the static data and only read by the passes.
  std::set<std::string> cars, tracks, mentors, clothes;
};

// Gathers the localisation keys the documents refer to. Empty tags are dropped, and the set merges
// a key used in several places. A new text field must be added here, or the check against the
// English table won't cover it.
void AddTextKeys(const SampleGame& g, std::set<std::string>& keys) {
  auto add = [&](const std::string& key) {
    if (!key.empty()) keys.insert(key);
  };
  auto& b = g.blob;
  for (auto& car : b.configData) {
    add(car.LocalizationTag());
    add(car.manufacturerTag);
    for (auto& s : car.stats.stats) add(s.localizationTag);
  }
  for (auto& t : b.tracks) add(t.localizationKey);
  for (auto& m : b.mentorData)
    for (auto& l : m.mentorLevels) add(l.titleTag), add(l.descriptionTag);
  // This key is built, not stored: a league with id "GOLD" needs "LEAGUE_GOLD" in the table.
  for (auto& l : b.leagueConfig) add(l.LocalizationTag());
  for (auto& e : b.careerData) {
    add(e.titleTag), add(e.subtitleTag);
    for (auto& t : e.endDialogTags) add(t);
    for (auto& m : e.missions) {
      for (auto& t : m.dialogStartTags) add(t);
      for (auto& t : m.dialogEndTags) add(t);
    }
  }
  for (auto& p : b.perks.items) add(p.titleTag), add(p.descriptionTag), add(p.effectTag);
  for (auto& level : b.license.levels) {
    add(level.rankTag);
    for (auto& m : level.missions) add(m.descriptionTag);
  }
  for (auto& t : b.teamsData.tiers) add(t.name);
  for (auto& [id, item] : b.carCustomizations.items)
    if (auto tag = b.carCustomizations.GetNameTag(id)) add(*tag);
  for (auto& e : g.events.events) {
    auto& ui = e.uiDefinition;
    add(ui.common.eventName), add(ui.common.shortDescription);
    for (auto& page : ui.infoPages) {
      add(page.pageHeader);
      for (auto& item : page.items) add(item.contentText), add(item.headerText);
    }
    for (auto& board : ui.leaderboard) add(board.tabLocalizationTag);
    if (ui.promoPopup)
      for (auto& t : ui.promoPopup->texts) add(t.localizationTag);
    if (e.rewards) add(e.rewards->tabTitleTag);
    // Custom data is keyed freely, so each value is tried as the integer form with a message;
    // those that don't convert are passed over without an error.
    for (auto& [key, value] : e.parameters.customData)
      if (auto custom = json::FromTree<DataEventCustomIntValue>(value, false)) add(custom->messageTag);
  }
  for (auto& t : g.shop.tabs) add(t.localizationTag);
  for (auto& block : g.shop.blocks) {
    add(block.titleLocalizationKey);
    for (auto& item : block.items) {
      add(item.meta.titleLocalizationKey), add(item.meta.descriptionLocalizationKey);
      if (item.specialOfferInfo) add(item.specialOfferInfo->title), add(item.specialOfferInfo->description);
    }
  }
  add(g.season.seasonNameTag);
}

}  // namespace

std::optional<SampleGame> SampleGame::Read(const std::filesystem::path& folder, std::string* error) {
  SampleGame game;
  // Evaluation stops at the first document that fails, so the error describes that one only, and
  // the partly filled game is dropped. Success means the files parsed, not that their contents
  // agree; that is for CheckSampleGame.
  if (!ReadDocument(folder / STATIC_DATA, game.blob, error) || !ReadDocument(folder / EVENTS, game.events, error) ||
      !ReadDocument(folder / SHOP, game.shop, error) || !ReadDocument(folder / SEASON, game.season, error))
    return std::nullopt;
  return game;
}

std::set<std::string> SampleTextKeys(const SampleGame& game) {
  std::set<std::string> keys;
  AddTextKeys(game, keys);
  return keys;
}

// Gathers the asset addresses the game refers to, without empties or duplicates. Addresses that
// are built from ids must be formed here exactly as they are listed in the set they are compared
// with.
std::set<std::string> SampleAddresses(const SampleGame& g) {
  std::set<std::string> addresses;
  auto add = [&](const std::string& a) {
    if (!a.empty()) addresses.insert(a);
  };
  auto& b = g.blob;
  for (auto& a : b.carAssemblies) {
    add(a.combiner);
    for (auto& p : a.assemblyPoints)
      for (auto& prefab : p.availablePrefabs) add(prefab);
  }
  for (auto& c : b.clothing.clothes)
    for (auto& a : c.clothingAssemblies) add(a.malePrefab), add(a.femalePrefab);
  for (auto& t : b.tracks) add(t.trackBanner), add(t.trackIcon);
  for (auto& [id, item] : b.carCustomizations.items) {
    auto type = ParseEnum<CustomizationType>(item.type);
    // The data field holds an address only for decals and paints; for the colour types it holds
    // "#RRGGBB", which must stay out of this set.
    if ((type == CustomizationType::Decal || type == CustomizationType::Paint) && item.data) add(*item.data);
  }
  for (auto& id : b.dataBoardCustomization.icons) add(Lower(id));  // player icons are addressed by their id alone
  // The prefix makes the text non-empty, so a level with an empty iconId still adds "ui/icons/"
  // and is not filtered out.
  for (auto& m : b.mentorData)
    for (auto& l : m.mentorLevels) add("ui/icons/" + l.iconId);
  for (auto& block : g.shop.blocks)
    for (auto& item : block.items) {
      add(item.meta.icon);
      if (item.specialOfferInfo) add(item.specialOfferInfo->background);
    }
  return addresses;
}

// Runs every pass, then the two optional comparisons; a null set skips its comparison. Unresolved
// addresses are errors when requireArt is true and warnings otherwise, while a missing text key is
// an error either way.
SampleCheck CheckSampleGame(const SampleGame& game, const std::set<std::string>* englishKeys,
                            const std::set<std::string>* addresses, bool requireArt) {
  Checker check(game);
  check.Ids();
  check.CarsAndGarage();
  check.Driver();
  check.Customisations();
  check.LicenceShopAndDevices();
  // Keys come out of a sorted set, so each missing one is reported once and in a stable order.
  if (englishKeys)
    for (auto& key : SampleTextKeys(game))
      if (!englishKeys->contains(key)) check.Fail("text key " + key + " is not in the English table");
  if (addresses)
    for (auto& a : SampleAddresses(game))
      if (!addresses->contains(a)) {
        auto what = "address \"" + a + "\" does not resolve";
        if (requireArt)
          check.Fail(what);
        else
          check.result.warnings.push_back(what);
      }
  return check.result;
}

}  // namespace dravik
