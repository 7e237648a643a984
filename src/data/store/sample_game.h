// The sample game the local server serves: the static-data document, the event list, the shop and
// the season, read strictly from one folder, and the check that every id in them resolves. The
// content generator runs the check at build time, so a broken sample fails the build.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/events/event_definition.h"
#include "data/season/season.h"
#include "data/shop/shop_content.h"
#include "data/static/static_data_blob.h"

namespace dravik {

struct SampleEventList {
  std::vector<DataEvent> events;

  void Describe(json::Fields& f) { f("events", events); }
};

struct SampleGame {
  // The file names inside the folder.
  static constexpr const char* STATIC_DATA = "static_data.json";
  static constexpr const char* EVENTS = "events.json";
  static constexpr const char* SHOP = "shop.json";
  static constexpr const char* SEASON = "season.json";

  StaticDataBlob blob;
  SampleEventList events;
  DataShopContent shop;
  SeasonData season;

  // Reads the four documents strictly; none, with the file and path of the first fault, otherwise.
  static std::optional<SampleGame> Read(const std::filesystem::path& folder, std::string* error);
};

struct SampleCheck {
  std::vector<std::string> errors;    // each names the culprit and where it is used
  std::vector<std::string> warnings;  // unresolved art, while art is not required
};

// Every text key the sample names (names of cars, tracks, missions, events, offers...).
std::set<std::string> SampleTextKeys(const SampleGame& game);
// Every art address the sample names.
std::set<std::string> SampleAddresses(const SampleGame& game);

// Checks ids, the rules the first-time flow and the race load depend on, and, when given, the text
// keys against the English table and the addresses against the catalogue. Unresolved addresses are
// errors when requireArt is set, else warnings.
SampleCheck CheckSampleGame(const SampleGame& game, const std::set<std::string>* englishKeys,
                            const std::set<std::string>* addresses, bool requireArt);

}  // namespace dravik
