// The static game-data document: every car, track, mentor, league, career episode, reward track and
// shared value, with lookup of records by id. The server serves it once per version.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/static/car_assembly.h"
#include "data/static/car_config.h"
#include "data/static/car_customization.h"
#include "data/static/career.h"
#include "data/static/clothing.h"
#include "data/static/gameplay_values.h"
#include "data/static/garage.h"
#include "data/static/league.h"
#include "data/static/license.h"
#include "data/static/lootbox_config.h"
#include "data/static/mentor.h"
#include "data/static/perks.h"
#include "data/static/reward_tracks.h"
#include "data/static/shared_config.h"
#include "data/static/track.h"
#include "data/static/victory_points.h"
#include "data/teams/teams_data.h"

namespace dravik {

// Holds the whole document by value. The lookups scan the lists in order and return pointers into
// them, so such a pointer is good only while the blob exists and its list is not changed.
struct StaticDataBlob {
  std::vector<DataCarConfig> configData;
  // Joined to configData by car id, not by position.
  std::vector<DataCarAssembly> carAssemblies;
  std::vector<DataTrack> tracks;
  std::vector<DataMentor> mentorData;
  // The order carries meaning: GetLeagueIndex returns the position here, and GetLeagueDifference
  // subtracts two of them.
  std::vector<DataLeagueItem> leagueConfig;  // lowest league first
  std::vector<DataCareerEpisode> careerData;
  DataGarage garage;
  DataSharedConfig sharedConfig;
  DataClothing clothing;
  DataCarCustomization carCustomizations;
  DataPerks perks;
  DataReputationTrack repTrackRewards;
  DataRewardTracks rewardTracks;
  DataLicense license;
  DataBoardCustomization dataBoardCustomization;
  DataVictoryPoints victoryPoints;
  TeamsData teamsData;
  DataBaseGameplayValues baseGameplayValues;
  std::vector<DataAttributionEventToken> attributionWhitelist;
  std::vector<DataLootboxConfig> lootboxes;  // the boxes the server rolls

  const std::vector<DataCarConfig>& ConfigData() const { return configData; }
  const std::vector<DataMentor>& MentorData() const { return mentorData; }
  const std::vector<DataLeagueItem>& LeagueConfig() const { return leagueConfig; }
  const std::vector<DataCareerEpisode>& CareerData() const { return careerData; }
  const std::vector<DataAttributionEventToken>& AttributionWhitelist() const { return attributionWhitelist; }
  // The box with that id, or null.
  const DataLootboxConfig* FindLootbox(std::string_view id) const {
    for (auto& box : lootboxes)
      if (box.id == id) return &box;
    return nullptr;
  }

  // The record of type T with that id, or null. T is one of DataCarConfig, DataCarAssembly, DataTrack,
  // DataMentor, DataLeagueItem, DataCareerEpisode.
  template <class T>
  const T* GetDataWithID(std::string_view id) const {
    // The first match wins if an id occurs twice. T can't be deduced from the argument, so callers
    // name it, as in GetDataWithID<DataCarConfig>(id).
    for (auto& record : ListOf<T>())
      if (record.ID() == id) return &record;
    return nullptr;
  }

  // The league's index, 0 when absent.
  int32_t GetLeagueIndex(std::string_view leagueId) const;
  // Positive for a move up: from index 1 to index 3 gives 2, and the reverse gives -2. An unknown
  // league counts as index 0, so going from one to index 2 also gives 2.
  int32_t GetLeagueDifference(std::string_view oldLeague, std::string_view newLeague) const {
    return GetLeagueIndex(newLeague) - GetLeagueIndex(oldLeague);
  }

  // Ties each member to its key in the document; a new member needs its own entry here. Only
  // attributionWhitelist and lootboxes are marked optional.
  void Describe(json::Fields& f) {
    f("configData", configData)("carAssemblies", carAssemblies)("tracks", tracks)("mentorData", mentorData)(
        "leagueConfig", leagueConfig)("careerData", careerData)("garage", garage)("sharedConfig", sharedConfig)(
        "clothing", clothing)("carCustomizations", carCustomizations)("perks", perks)(
        "repTrackRewards", repTrackRewards)("rewardTracks", rewardTracks)("license", license)(
        "dataBoardCustomization", dataBoardCustomization)("victoryPoints", victoryPoints)("teamsData", teamsData)(
        "baseGameplayValues", baseGameplayValues)("attributionWhitelist", attributionWhitelist,
                                                  json::Presence::Optional)("lootboxes", lootboxes,
                                                                            json::Presence::Optional);
  }

 private:
  // Maps a record type to its list at compile time. A type that GetDataWithID should support needs
  // a branch here as well as an ID() method; loot boxes have no branch and are found through
  // FindLootbox.
  template <class T>
  const std::vector<T>& ListOf() const {
    // The branches not taken are discarded for a given T, which lets each return a different
    // vector type. The final assertion depends on T, so it fires only when the template is used
    // with a type that has no branch.
    if constexpr (std::is_same_v<T, DataCarConfig>) return configData;
    else if constexpr (std::is_same_v<T, DataCarAssembly>) return carAssemblies;
    else if constexpr (std::is_same_v<T, DataTrack>) return tracks;
    else if constexpr (std::is_same_v<T, DataMentor>) return mentorData;
    else if constexpr (std::is_same_v<T, DataLeagueItem>) return leagueConfig;
    else if constexpr (std::is_same_v<T, DataCareerEpisode>) return careerData;
    else static_assert(sizeof(T) == 0, "the static data holds no list of this record");
  }
};

}  // namespace dravik
