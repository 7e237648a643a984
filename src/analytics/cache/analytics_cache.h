// The small analytics lists kept across runs, each in its own file under "analytics" in the data
// folder: special offers shown, play sessions, ad-network hits sent, purchases, adverts watched.
// Each file loads on its own (a damaged one is logged and left empty, the others load), and every
// change rewrites its file at once; a failed write is logged and the game goes on. The files are read
// once a run, by the analytics start task or by the first read or change that comes before it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analytics/cache/binary_records.h"

namespace dravik {

namespace AnalyticsCache {
inline constexpr const char* CACHE_FOLDER = "analytics";
inline constexpr const char* SHOWN_SPECIAL_OFFERS_FILE = "sso";
inline constexpr const char* SESSION_DATA_FILE = "sd";
inline constexpr const char* SKAD_HITS_FILE = "skad";
inline constexpr const char* PURCHASE_DATA_FILE = "pd";
inline constexpr const char* ADS_VIEWED_FILE = "av";

// The data folder the "analytics" folder lives in (the app sets it at start-up).
void SetDataFolder(std::filesystem::path folder);
std::filesystem::path Folder();
// Reads the five files, unless they were read already in this run; missing ones give empty lists.
void Load();
// Empties the five lists and writes them (also before any load).
void ClearDatas();
// Forgets the lists in memory; the next use reads the files again (tests).
void Reset();
}  // namespace AnalyticsCache

// A play session; times in UTC ticks of 100 ns.
class SessionData {
 public:
  explicit SessionData(DateTimeOffsetValue start = {});
  explicit SessionData(SessionRecord record) : record(record) {}
  // An ended session runs again and keeps its first start; a running one takes the new start.
  void Start(DateTimeOffsetValue startTime);
  // Ends it now and saves it.
  void End();
  void Save() const;
  int64_t SessionLength() const;  // ticks
  int64_t TimeSinceEnd() const;   // ticks; 0 while running
  bool Ended() const { return record.sessionEnded; }
  const SessionRecord& Record() const { return record; }

 private:
  SessionRecord record;
};

namespace AnalyticsHelper {
// The current UTC time as the files keep it.
DateTimeOffsetValue UtcNow();

bool IsSpecialOfferShown(const std::string& id);
void SpecialOfferShown(const std::string& id);
std::vector<SessionData> GetSessionDatas();
// Replaces the stored session with the same start time, or appends it.
void SaveSession(const SessionData& session);
bool IsSKAdHitSent(const std::string& id);
void SKAdHitSent(const std::string& id);
// The price tier is -1 for items without one (in-game currency, free, advert).
void SavePurchase(std::string itemId, std::optional<int32_t> priceTier = std::nullopt);
const std::vector<PurchaseRecord>& GetPurchases();
const std::vector<AdViewRecord>& GetViewedAds();
void AdViewed(const std::string& placement);
const std::vector<std::string>& ShownSpecialOffers();
}  // namespace AnalyticsHelper

}  // namespace dravik
