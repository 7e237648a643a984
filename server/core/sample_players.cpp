/*
 * Turns a list of sample players into account states, stored accounts and team tracks, and puts
 * another driver into a recorded ghost. Load and FromList refuse a list with repeated ids or
 * unknown cars, teams or clothing sets before an object exists. Seed stores what Identity builds
 * for each player, TeamTrack works from the list alone, and DressGhost uses no list, only the
 * ghost's bytes and a driver's state.
 */
#include "server/core/sample_players.h"

#include <algorithm>
#include <set>

#include "data/enums/ftue_state.h"
#include "data/enums/team_enums.h"
#include "data/identity/locked_player_state.h"
#include "engine/core/files.h"
#include "engine/io/binary.h"
#include "server/calls/player_rules.h"
#include "server/core/account_store.h"

namespace dravik::server {
namespace {

// The ghost file's header before the driver: version, frames a second, race time, stars, start slot.
constexpr size_t GHOST_HEADER_INTS = 5;

// Lowers ASCII letters only, so "Max" and "MAX" give one key while other bytes stay as they are.
// The duplicate check in FromList and the name lookup in Seed both use it and must keep agreeing.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (auto& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

std::unique_ptr<SamplePlayers> SamplePlayers::Load(const std::filesystem::path& dataFolder, const StaticDataBlob& data,
                                                   std::string* error) {
  auto file = dataFolder / FILE;
  std::error_code ec;
  // An empty list passes every check, so an absent file gives an object without players, not null.
  if (!std::filesystem::exists(file, ec)) return FromList({}, data, error);
  auto text = files::Read(file);
  std::string why;
  auto list = text ? json::Parse<SamplePlayerList>(*text, true, &why) : std::nullopt;
  if (!list) {
    if (error) *error = "the sample players " + file.string() + " are not valid: " + (text ? why : "unreadable");
    return nullptr;
  }
  return FromList(std::move(*list), data, error);
}

std::unique_ptr<SamplePlayers> SamplePlayers::FromList(SamplePlayerList list, const StaticDataBlob& data,
                                                       std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SamplePlayers> {
    if (error) *error = "sample players: " + why;
    return nullptr;
  };
  std::set<std::string> ids, names;
  std::set<int32_t> teams;
  // Teams come first, since the players' check below needs the full set of ids.
  for (auto& team : list.teams)
    if (!teams.insert(team.id).second) return fail("team " + std::to_string(team.id) + " is listed twice");
  for (auto& p : list.players) {
    if (p.publicId.empty() || !ids.insert(p.publicId).second) return fail("public id \"" + p.publicId + "\" is empty or twice");
    if (p.name.empty() || !names.insert(NameKey(p.name)).second) return fail(p.publicId + ": its name is empty or taken");
    if (p.cars.empty()) return fail(p.publicId + " owns no car");
    for (auto& car : p.cars)
      if (!data.GetDataWithID<DataCarConfig>(car.id)) return fail(p.publicId + ": no car " + car.id);
    if (p.team && !teams.contains(*p.team)) return fail(p.publicId + ": no team " + std::to_string(*p.team));
    // An empty set name is allowed. Icon, skin tone and licence level are not checked here;
    // Identity passes over a tone out of range and a level the data does not have.
    if (!p.clothingSet.empty() && std::none_of(data.clothing.sets.begin(), data.clothing.sets.end(),
                                               [&](const auto& s) { return s.id == p.clothingSet; }))
      return fail(p.publicId + ": no clothing set " + p.clothingSet);
  }
  auto players = std::unique_ptr<SamplePlayers>(new SamplePlayers());
  players->list = std::move(list);
  return players;
}

const SamplePlayer* SamplePlayers::Find(std::string_view publicId) const {
  for (auto& p : list.players)
    if (p.publicId == publicId) return &p;
  return nullptr;
}

PlayerIdentity SamplePlayers::Identity(const SamplePlayer& sample, const StaticDataBlob& data, int64_t now) const {
  // Whatever the sample leaves out keeps the value NewPlayer gave it.
  PlayerIdentity p = NewPlayer(data, "sample-" + sample.publicId, sample.publicId, now);
  p.ftueState = std::string(json::EnumToString(FtueState::X_Complete));
  p.flags = FlagsAt(FtueState::X_Complete);
  p.playerName = sample.name;
  if (!sample.iconId.empty()) {
    p.playerIcon.iconId = sample.iconId;
    if (std::find(p.unlockedIcons.begin(), p.unlockedIcons.end(), sample.iconId) == p.unlockedIcons.end())
      p.unlockedIcons.push_back(sample.iconId);
  }
  if (!sample.gender.empty()) p.avatarState.gender = sample.gender;
  auto& tones = data.sharedConfig.skinColors;
  if (sample.skinTone >= 0 && static_cast<size_t>(sample.skinTone) < tones.size())
    p.avatarState.skinTone = tones[static_cast<size_t>(sample.skinTone)];
  for (auto& set : data.clothing.sets) {
    if (set.id != sample.clothingSet) continue;
    for (auto& item : data.clothing.clothes)
      if (std::find(set.items.begin(), set.items.end(), item.id) != set.items.end()) {
        // When two items of the set share a slot, the later one in the clothes list is worn, but
        // both are unlocked.
        p.avatarState.clothing[item.attachSlot] = item.id;
        if (std::find(p.unlockedClothing.begin(), p.unlockedClothing.end(), item.id) == p.unlockedClothing.end())
          p.unlockedClothing.push_back(item.id);
      }
  }
  for (auto& level : data.license.levels)
    if (level.id == sample.licenseLevel) p.licenseState.currentLevel = level.id;
  p.Refresh_AddResource(ResourceType::Reputation, sample.reputation);
  p.statistics.multiplayerRacesWon = sample.racesWon;
  // Three races finished for each one won: 10 wins give 30 finished.
  p.statistics.multiplayerRacesFinished = sample.racesWon * 3;
  p.earnedBadges = sample.badges;
  for (auto& badge : p.earnedBadges) {
    if (std::find(p.unlockedBadges.begin(), p.unlockedBadges.end(), badge.badgeId) == p.unlockedBadges.end())
      p.unlockedBadges.push_back(badge.badgeId);
  }
  for (auto& car : sample.cars) {
    const auto* config = data.GetDataWithID<DataCarConfig>(car.id);
    // A car that is already unlocked, for instance by an earlier entry of the list, keeps its
    // state; this entry's rank and level are not applied.
    if (!config || p.IsCarUnlocked(car.id)) continue;
    DataCarState state = NewCarState(*config, now);
    auto& allowed = config->stats.statUpgradeStepsAtRank;
    // The table is indexed by rank, so four entries allow ranks 1 to 3. The lower bound of 1 keeps
    // the clamp's range valid when the table is empty.
    int32_t maxRank = std::max<int32_t>(1, static_cast<int32_t>(allowed.size()) - 1);
    state.rank = std::clamp(car.rank, 1, maxRank);
    int32_t cap = static_cast<size_t>(state.rank) < allowed.size() ? allowed[static_cast<size_t>(state.rank)] : 0;
    for (auto& stat : state.stats) {
      int32_t steps = static_cast<int32_t>(config->stats.GetCarStat(stat.id).steps.size());
      // With a table of {0, 2, 4, 6}, a listed rank 9 becomes 3 and the cap 6; a stat with 5 steps
      // then holds level 10 to 4, its last index. The inner maximum covers a stat without steps,
      // where `steps - 1` is -1.
      stat.value = std::clamp(car.statLevel, 0, std::max(0, std::min(cap, steps - 1)));
    }
    state.matchmakingRank = car.matchmakingRank;
    p.unlockedCars.push_back(std::move(state));
  }
  if (!p.unlockedCars.empty()) p.selectedCarID = p.unlockedCars.front().id;
  return p;
}

void SamplePlayers::Seed(AccountStore& store, const StaticDataBlob& data, int64_t now) const {
  for (auto& sample : list.players) {
    auto row = store.PlayerForPublicId(sample.publicId);
    // The row is found by public id first, so a later start writes over the same account instead
    // of adding another.
    if (!row) row = store.CreatePlayer("sample-" + sample.publicId, sample.publicId, now);
    auto identity = Identity(sample, data, now);
    store.SaveDocument(*row, "identity", json::ToJson(identity));
    // A real player who took the name first keeps it.
    auto key = NameKey(sample.name);
    // At a later start the owner is this very row, and the name is simply set again.
    if (auto owner = store.PlayerForName(key); !owner || *owner == *row) store.SetPlayerName(*row, key);
  }
}

std::optional<DataTeamsTrack> SamplePlayers::TeamTrack(int32_t teamId, int64_t now) const {
  auto team = std::find_if(list.teams.begin(), list.teams.end(), [&](const auto& t) { return t.id == teamId; });
  if (team == list.teams.end()) return std::nullopt;
  DataTeamsTrack track;
  auto& content = track.teamContent;
  content.id = team->id;
  content.name = team->name;
  content.region = team->region;
  content.description = team->description;
  content.teamIcon = DataTeamIcon::Create(team->iconId, team->iconColor);
  content.maxSize = team->maxSize;
  content.trophies = team->trophies;
  content.score = team->score;
  int32_t membership = 1;
  for (auto& p : list.players) {
    // A player without a team has an empty optional, which equals no id and is skipped here.
    if (p.team != teamId) continue;
    DataTeamMember member;
    // Numbered in list order: team 7 has members 701, 702 and so on. Ids of neighbouring teams
    // stay apart up to 100 members.
    member.id = team->id * 100 + membership++;
    member.publicId = p.publicId;
    member.name = p.name;
    member.role = p.role.empty() ? std::string(json::EnumToString(MemberRole::Member)) : p.role;
    member.lastSeenAt = now;
    member.joinedAt = now;
    member.active = true;
    // Members show their races won as trophies; the team's own trophies come from its entry and
    // are not their sum.
    member.trophies = p.racesWon;
    member.icon = DataPlayerIcon::Create(p.iconId, {});
    content.members.push_back(std::move(member));
  }
  track.teamProgress.score = team->score;
  return track;
}

std::optional<std::string> SamplePlayers::DressGhost(std::string_view ghost, const PlayerIdentity& driver,
                                                     const StaticDataBlob& data) {
  // The ghost is rebuilt rather than patched in place, because another name or avatar can change
  // the length of the driver's part.
  BinaryReader reader(AsBytes(ghost));
  int32_t header[GHOST_HEADER_INTS];
  for (auto& value : header) value = reader.ReadInt32();
  if (!reader.Ok()) return std::nullopt;
  // The first header value is the version and tells how the driver is laid out.
  auto recorded = LockedPlayerState::Room_Deserialize(reader, header[0]);
  if (!recorded) return std::nullopt;
  // Taken right after the driver is read: everything from here on is the recorded run, which is
  // appended below byte for byte.
  size_t rest = reader.Position();
  auto named = LockedPlayerState::Create_FromIdentity(data, driver, driver.playerName);
  if (!named) return std::nullopt;
  // The car stays the recorded one: the run's pace belongs to it.
  auto dressed = LockedPlayerState::Create_CopyWithCustomCar(*named, recorded->CarState());
  BinaryWriter writer;
  // The header goes back unchanged, so race time, stars and start slot remain those of the
  // recording.
  for (auto value : header) writer.WriteInt32(value);
  dressed.Room_Serialize(writer);
  std::string out = ToText(writer.Take());
  out.append(ghost.substr(rest));
  return out;
}

}  // namespace dravik::server
