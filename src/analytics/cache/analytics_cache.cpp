/*
 * Keeps five lists in one static object and mirrors each to a binary file. The helpers that read
 * or change a list call Load first, then work in memory; a change encodes the whole list again and
 * replaces its file. With no data folder set, the lists live in memory only. A SessionData works
 * on its own record and reaches the stored list through Save. No lock guards the shared lists, so
 * calls must not overlap across threads.
 */
#include "analytics/cache/analytics_cache.h"

#include <algorithm>
#include <chrono>

#include "engine/core/files.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

// Ticks of 100 ns from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;

struct Lists {
  std::filesystem::path dataFolder;
  std::vector<std::string> shownSpecialOffers;
  std::vector<SessionRecord> sessions;
  std::vector<std::string> skadHits;
  std::vector<PurchaseRecord> purchases;
  std::vector<AdViewRecord> adsViewed;
  // The files have been read (or cleared) in this run: a change made before the start task's load
  // must not write a list that the files still hold more of.
  bool loaded = false;
};

// Built on the first call, so it is ready even if another static initialiser gets here first.
Lists& L() {
  static Lists lists;
  return lists;
}

std::filesystem::path PathOf(const char* file) { return AnalyticsCache::Folder() / file; }

// The list is assigned only after read has returned, so a throw leaves it as Load cleared it. A
// missing file is normal on a first run and isn't logged.
template <class T, class Read>
void LoadOne(const char* file, std::vector<T>& into, Read read) {
  auto path = PathOf(file);
  std::error_code ec;
  // With the error code, a lookup that fails counts as a missing file instead of throwing.
  if (!std::filesystem::exists(path, ec)) return;
  auto text = files::Read(path);
  if (!text) {
    Log::Error(Logs::ANALYTICS, "cannot read {}", path.string());
    return;
  }
  try {
    into = read(std::as_bytes(std::span(text->data(), text->size())));
  } catch (const BinaryRecordError& e) {
    // The list stays empty for this run; the file is left until the list changes.
    Log::Error(Logs::ANALYTICS, "damaged analytics file {}: {}", path.string(), e.what());
  }
}

// After a failure the change is still in memory, and the next change of the same list tries to
// write all of it again.
void Write(const char* file, const std::vector<std::byte>& bytes) {
  auto path = PathOf(file);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // create_directories also returns false when the folder already exists, so only the error code
  // tells a failure.
  if (ec) {
    Log::Error(Logs::ANALYTICS, "cannot create {}: {}", path.parent_path().string(), ec.message());
    return;
  }
  if (!files::WriteAtomic(path, std::span<const std::byte>(bytes)))
    Log::Error(Logs::ANALYTICS, "cannot write {}", path.string());
}

// These savers replace the file with what is in memory, so Load or ClearDatas must have run first.
void SaveOffers() { Write(AnalyticsCache::SHOWN_SPECIAL_OFFERS_FILE, BinaryRecords::WriteTexts(L().shownSpecialOffers)); }
void SaveSessions() { Write(AnalyticsCache::SESSION_DATA_FILE, BinaryRecords::WriteSessions(L().sessions)); }
void SaveSkad() { Write(AnalyticsCache::SKAD_HITS_FILE, BinaryRecords::WriteTexts(L().skadHits)); }
void SavePurchases() { Write(AnalyticsCache::PURCHASE_DATA_FILE, BinaryRecords::WritePurchases(L().purchases)); }
void SaveAds() { Write(AnalyticsCache::ADS_VIEWED_FILE, BinaryRecords::WriteAdViews(L().adsViewed)); }

}  // namespace

namespace AnalyticsCache {

// Must come before the first use of a list. Load counts as done even with no folder, so files in a
// folder set later wouldn't be read, and the next change would write over them.
void SetDataFolder(std::filesystem::path folder) { L().dataFolder = std::move(folder); }
// An empty data folder makes this the relative path "analytics", which is why callers test
// dataFolder before they touch a file.
std::filesystem::path Folder() { return L().dataFolder / CACHE_FOLDER; }

void Load() {
  auto& l = L();
  if (l.loaded) return;  // read earlier, by a change that came first; every change since is on disk
  // Set before reading, so an unreadable or damaged file is tried and logged once, not on every
  // call.
  l.loaded = true;
  l.shownSpecialOffers.clear(), l.sessions.clear(), l.skadHits.clear(), l.purchases.clear(), l.adsViewed.clear();
  if (l.dataFolder.empty()) return;  // no folder set: nothing stored in this run
  LoadOne(SHOWN_SPECIAL_OFFERS_FILE, l.shownSpecialOffers, BinaryRecords::ReadTexts);
  LoadOne(SESSION_DATA_FILE, l.sessions, BinaryRecords::ReadSessions);
  LoadOne(SKAD_HITS_FILE, l.skadHits, BinaryRecords::ReadTexts);
  LoadOne(PURCHASE_DATA_FILE, l.purchases, BinaryRecords::ReadPurchases);
  LoadOne(ADS_VIEWED_FILE, l.adsViewed, BinaryRecords::ReadAdViews);
}

void ClearDatas() {
  auto& l = L();
  // Keeps a later Load from bringing back old entries out of a file whose write failed below.
  l.loaded = true;
  l.shownSpecialOffers.clear(), l.sessions.clear(), l.skadHits.clear(), l.purchases.clear(), l.adsViewed.clear();
  if (l.dataFolder.empty()) return;
  SaveOffers(), SaveSessions(), SaveSkad(), SavePurchases(), SaveAds();
}

void Reset() {
  // Copied out first, since assigning a fresh Lists wipes the folder too. It also puts loaded back
  // to false.
  auto folder = L().dataFolder;
  L() = Lists{};
  L().dataFolder = std::move(folder);
}

}  // namespace AnalyticsCache

namespace AnalyticsHelper {

// Uses the wall clock because stored times must keep their meaning in later runs. One second after
// the 1970 epoch is 1,000,000,000 ns, or 10,000,000 ticks, giving 621355968010000000.
DateTimeOffsetValue UtcNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return {UNIX_EPOCH_TICKS + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100, 0};
}

bool IsSpecialOfferShown(const std::string& id) {
  AnalyticsCache::Load();
  auto& list = L().shownSpecialOffers;
  return std::find(list.begin(), list.end(), id) != list.end();
}

void SpecialOfferShown(const std::string& id) {
  AnalyticsCache::Load();
  // A repeated id neither grows the list nor rewrites the file.
  if (IsSpecialOfferShown(id)) return;
  L().shownSpecialOffers.push_back(id);
  if (!L().dataFolder.empty()) SaveOffers();
}

// Hands out the live list: a later SpecialOfferShown can invalidate iterators the caller still
// holds.
const std::vector<std::string>& ShownSpecialOffers() {
  AnalyticsCache::Load();
  return L().shownSpecialOffers;
}

// These are copies; a change to one reaches the list only through SaveSession.
std::vector<SessionData> GetSessionDatas() {
  AnalyticsCache::Load();
  std::vector<SessionData> out;
  for (auto& r : L().sessions) out.emplace_back(r);
  return out;
}

void SaveSession(const SessionData& session) {
  AnalyticsCache::Load();
  auto& list = L().sessions;
  auto& r = session.Record();
  auto same = std::find_if(list.begin(), list.end(), [&](const SessionRecord& s) {
    // The same instant, whatever offset each was taken at.
    return s.sessionStartTime.utcTicks == r.sessionStartTime.utcTicks;
  });
  // A resumed session keeps its start time, so ending it again updates its record instead of
  // adding a second.
  if (same != list.end()) *same = r;
  else list.push_back(r);
  if (!L().dataFolder.empty()) SaveSessions();
}

bool IsSKAdHitSent(const std::string& id) {
  AnalyticsCache::Load();
  auto& list = L().skadHits;
  return std::find(list.begin(), list.end(), id) != list.end();
}

void SKAdHitSent(const std::string& id) {
  AnalyticsCache::Load();
  // Appended without a search, so an id reported twice is stored twice; IsSKAdHitSent answers the
  // same either way.
  L().skadHits.push_back(id);
  if (!L().dataFolder.empty()) SaveSkad();
}

void SavePurchase(std::string itemId, std::optional<int32_t> priceTier) {
  AnalyticsCache::Load();
  L().purchases.push_back({UtcNow(), std::move(itemId), priceTier.value_or(-1)});
  if (!L().dataFolder.empty()) SavePurchases();
}

const std::vector<PurchaseRecord>& GetPurchases() {
  AnalyticsCache::Load();
  return L().purchases;
}
const std::vector<AdViewRecord>& GetViewedAds() {
  AnalyticsCache::Load();
  return L().adsViewed;
}

void AdViewed(const std::string& placement) {
  AnalyticsCache::Load();
  L().adsViewed.push_back({placement, UtcNow()});
  if (!L().dataFolder.empty()) SaveAds();
}

}  // namespace AnalyticsHelper

SessionData::SessionData(DateTimeOffsetValue start) { record.sessionStartTime = start; }

void SessionData::Start(DateTimeOffsetValue startTime) {
  if (record.sessionEnded) {
    // Only the flag is cleared. The old end time and length stay in the record until the next End,
    // so readers must check sessionEnded first.
    record.sessionEnded = false;
    return;
  }
  record.sessionStartTime = startTime;
}

void SessionData::End() {
  record.sessionEnded = true;
  record.sessionEndTime = AnalyticsHelper::UtcNow();
  // Needs the end time set just above. The length runs from the first start, pauses included:
  // started at tick 100, ended at 400, resumed and ended at 900, it is 800.
  record.sessionLength = record.sessionEndTime.utcTicks - record.sessionStartTime.utcTicks;
  Save();
}

void SessionData::Save() const { AnalyticsHelper::SaveSession(*this); }

// A running session is measured up to this call, while an ended one gives its stored length, which
// no longer grows.
int64_t SessionData::SessionLength() const {
  return record.sessionEnded ? record.sessionLength : AnalyticsHelper::UtcNow().utcTicks - record.sessionStartTime.utcTicks;
}

int64_t SessionData::TimeSinceEnd() const {
  return record.sessionEnded ? AnalyticsHelper::UtcNow().utcTicks - record.sessionEndTime.utcTicks : 0;
}

}  // namespace dravik
