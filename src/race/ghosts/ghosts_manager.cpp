/*
 * Collects a race's opponents in stages: a query yields URLs, the download of each URL fills the
 * slot of the same index, mapping gives the loaded ghosts grid positions, and dummies make up the
 * rest. The slots, flags and dummies last until ClearData, which belongs between two queries
 * because it resets the error flags and moves the generation on. Callbacks compare the generation
 * they captured with the current one and do nothing when it differs. The development path skips
 * the network and fills the slots from files on the device.
 */
#include "race/ghosts/ghosts_manager.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/pages/page_manager.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/text/random_name.h"
#include "toolbox/time/time_utils.h"

namespace dravik {
namespace {

// The error code of a ghost that downloaded but does not read.
constexpr int32_t UNREADABLE_GHOST = -2;
constexpr std::string_view GHOST_FILE_EXTENSION = ".ghost";

// Erases the first match, so a value listed twice stays available once more; a missing value
// changes nothing.
void Remove(std::vector<int32_t>& list, int32_t value) {
  if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Null when no data was set and there is no login manager, so callers have to check.
const ServerStaticData* GhostsManager::StaticData() const {
  if (staticData) return staticData;
  return LoginManager::HasInstance() ? &LoginManager::Instance()->StaticData() : nullptr;
}

void GhostsManager::OnDestroy() {
  CancelActiveRequests();
  Singleton<GhostsManager>::OnDestroy();
}

// The flag is raised before the handler runs, so a handler that asks IsError already gets true.
void GhostsManager::Fail(int32_t code, const std::string& message, const ErrorHandler& onError) {
  isError = true;
  if (onError) onError(code, message);
}

void GhostsManager::QueryGhosts(Priority priority, const request::GhostQuery& request,
                                const std::vector<int32_t>& positions, std::vector<InvalidDetails> invalidDetails,
                                const ErrorHandler& onError) {
  // Shared, because the download callbacks outlive this call and all of them extend the same list:
  // a ghost read later is checked against the ones read before it.
  auto known = std::make_shared<std::vector<InvalidDetails>>(std::move(invalidDetails));
  uint32_t query = generation;
  // The device files are read within this call, so the slots are set when it returns and there is
  // no request to cancel.
  if (!PlatformHelper::DisableDev() && ServerAPI::UsesMockData("v1/api/race/ghosts")) {
    Debug_FetchLocalGhostData(request, positions, known);
    return;
  }
  int32_t id = ServerAPI::API_GetRaceGhosts(
      priority, request, Bind([this, priority, positions, known, onError, query](const answer::GhostQuery& answer) {
        // An answer to a query that was cleared in the meantime must not replace the slots of the
        // current one.
        if (query != generation) return;
        LoadGhosts(priority, answer.GhostUrls(), positions, known, onError);
      }),
      Bind([this, onError, query](int code, const std::string& message) {
        if (query == generation) Fail(code, message, onError);
      }));
  if (id >= 0) activeRequestIds.push_back(id);
}

void GhostsManager::LoadGhosts(Priority priority, const std::vector<std::string>& urls,
                               const std::vector<int32_t>& /*positions*/,
                               const std::shared_ptr<std::vector<InvalidDetails>>& invalidDetails,
                               const ErrorHandler& onError) {
  // Starts with one empty slot per URL, so GhostsReady stays false until the last is filled. With
  // no URLs the list is empty and counts as ready at once.
  slots = Ghosts(urls.size());
  uint32_t query = generation;
  for (size_t i = 0; i < urls.size(); ++i) {
    int32_t id = ServerAPI::API_FetchGhostDataFromURL(
        priority, urls[i], Bind([this, i, invalidDetails, onError, query](const std::string& bytes) {
          // The captured index puts a ghost in its URL's slot whatever order the downloads finish
          // in. The order still matters for names: of two ghosts with the same driver, the one
          // read second is renamed.
          if (query != generation) return;
          FillSlot(i, AsBytes(bytes), *invalidDetails, onError);
        }),
        Bind([this, onError, query](int code, const std::string& message) {
          if (query == generation) Fail(code, message, onError);
        }));
    if (id >= 0) activeRequestIds.push_back(id);
  }
}

// Reads one downloaded file into its slot and adds its driver to the known identities, which the
// next file is parsed against.
bool GhostsManager::FillSlot(size_t index, ByteView bytes, std::vector<InvalidDetails>& invalidDetails,
                             const ErrorHandler& onError) {
  if (!slots || index >= slots->size()) return false;
  std::string error;
  auto ghost = GhostData::Parse(bytes, &invalidDetails, &error);
  if (!ghost) {
    // The slot would never fill: every caller waiting on GhostsReady ends its wait on the error.
    Log::Error(Logs::RACE, "a downloaded ghost does not read: {}", error);
    // Set before Fail calls the handler, so the handler can tell a file that does not read from a
    // failed download.
    unreadable = true;
    Fail(UNREADABLE_GHOST, error, onError);
    return false;
  }
  // Has to come before the move below, which leaves the local pointer empty.
  invalidDetails.emplace_back(*ghost->LockedState());
  (*slots)[index] = std::move(ghost);
  return true;
}

bool GhostsManager::GhostsReady() const {
  if (!slots) return false;
  return std::all_of(slots->begin(), slots->end(), [](const auto& ghost) { return static_cast<bool>(ghost); });
}

// No slots at all means nothing to map, so the answer is true here while GhostsReady says false. A
// slot still waiting for its file counts as unmapped.
bool GhostsManager::AllMapped() const {
  if (!slots) return true;
  return std::all_of(slots->begin(), slots->end(),
                     [](const auto& ghost) { return ghost && ghost->MappedStartIndex() != -1; });
}

// Assigns grid positions in two passes. For positions 1, 2, 3 and ghosts A, B, C recorded at 2, 2
// and 5, the first pass runs from the back: C finds no slot 5, B takes 2, and A finds 2 gone. The
// second pass runs from the front over A and C with 1 and 3 free, so A gets 3 and C gets 1. When
// positions run out, the remaining ghosts keep the index they had, which is -1 if they were not
// mapped before.
void GhostsManager::MapGhosts(const std::vector<int32_t>& positions) {
  if (!slots) return;
  std::vector<int32_t> free = positions;
  std::vector<std::shared_ptr<GhostData>> pending;
  for (const auto& ghost : *slots)
    if (ghost) pending.push_back(ghost);
  // Ghosts keep their recorded slot where it is free; of two at one slot, the later keeps it.
  for (size_t i = pending.size(); i-- > 0;) {
    if (!Contains(free, pending[i]->StartIndex())) continue;
    pending[i]->SetMappedStartIndex(pending[i]->StartIndex());
    Remove(free, pending[i]->StartIndex());
    // Erasing is harmless to the loop because it walks backwards: the elements that shift have
    // been visited already.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The rest take the free slots from the last one down.
  while (!pending.empty() && !free.empty()) {
    pending.front()->SetMappedStartIndex(free.back());
    free.pop_back();
    pending.erase(pending.begin());
  }
}

GhostsManager::Ghosts GhostsManager::GetGhosts(const std::vector<int32_t>& positions, GhostData::Sorting sort,
                                               DummySpecs specs) {
  // Once all ghosts have a position, later calls keep that mapping; it is worked out again while
  // one is unmapped.
  if (!AllMapped()) MapGhosts(positions);
  std::vector<int32_t> free = positions;
  Ghosts result;
  if (slots)
    for (const auto& ghost : *slots) {
      // A ghost left without a slot (more ghosts than positions) is not raced.
      if (!ghost || ghost->MappedStartIndex() == -1) continue;
      result.push_back(ghost);
      Remove(free, ghost->MappedStartIndex());
    }
  // Sorted before the dummies are added, so they stay behind the recorded ghosts whatever their
  // times.
  if (sort == GhostData::Sorting::Time)
    std::sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return a->RaceTime() < b->RaceTime(); });
  // Dummies take the uncovered positions from the back: with positions 1 to 4 and ghosts on 2 and
  // 4, the first dummy gets 3 and the next gets 1. The result is therefore not in grid order, and
  // callers should read MappedStartIndex.
  while (result.size() < positions.size()) {
    int32_t p = 1;
    if (!free.empty()) {
      p = free.back();
      free.pop_back();
    }
    auto reused = std::find_if(dummies.begin(), dummies.end(),
                               [p](const auto& dummy) { return dummy->MappedStartIndex() == p; });
    // A reused dummy keeps the driver and car it was made with, even if the specs differ this
    // time.
    if (reused != dummies.end()) {
      result.push_back(*reused);
    } else {
      auto dummy = GenerateDummyGhost(p, specs);
      dummies.push_back(dummy);
      result.push_back(std::move(dummy));
    }
  }
  return result;
}

// Builds a made-up driver with a random name. Without initialized static data the icon, avatar and
// car keep their default values, so a dummy is still returned.
std::shared_ptr<GhostData> GhostsManager::GenerateDummyGhost(int32_t startIndex, DummySpecs specs) {
  auto& random = World::Get().Rng();
  const ServerStaticData* data = StaticData();
  DataPlayerIcon icon;
  DataAvatarState avatar;
  LockedCarState car;
  if (data && data->Initialized()) {
    icon = data->GetRandomPlayerIcon(random);
    avatar = data->GenerateRandomAvatarState(random);
    DataCarConfig config = data->GetRandomCarConfig(specs.tier, specs.rarity, random);
    car = LockedCarState::Create_FromCustomStats(config.stats, DataCarState::Create_DummyMinState(config));
  }
  auto state = std::make_shared<const LockedPlayerState>(
      LockedPlayerState::Create_Dynamic(RandomName::Get(), std::move(icon), std::move(avatar), std::move(car)));
  auto ghost = std::make_shared<GhostData>(startIndex, std::move(state));
  // GetGhosts finds a dummy to reuse by this index, and dummies do not pass through MapGhosts.
  ghost->SetMappedStartIndex(startIndex);
  return ghost;
}

SessionGhosts GhostsManager::GetGhosts(const std::vector<int32_t>& positions, const std::vector<VisualOverride>& overrides) {
  SessionGhosts ghosts;
  auto list = GetGhosts(positions, GhostData::Sorting::None, {});
  for (size_t i = 0; i < list.size(); ++i) {
    // Overrides follow the list order, not the grid: with no ghosts loaded and positions 1, 2, 3,
    // the first override dresses the dummy on 3. It is stored in the shared ghost, so a dummy
    // reused later still wears it unless a new one replaces it.
    if (i < overrides.size()) list[i]->SetVisualOverride(overrides[i]);
    ghosts.push_back(list[i]);
  }
  return ghosts;
}

void GhostsManager::ClearData() {
  slots.reset();
  isError = false;
  unreadable = false;
  dummies.clear();
  // Moved on before the requests are cancelled, so a callback that still runs during or after the
  // cancelling is ignored.
  ++generation;
  CancelActiveRequests();
}

void GhostsManager::ShowUnreadableNotice() {
  if (PageManager::HasInstance())
    PageManager::Instance()->ShowNotice("RACE_GHOST_UNREADABLE_TITLE", "RACE_GHOST_UNREADABLE_DESC", "GENERAL_OK", {}, false);
}

void GhostsManager::CancelActiveRequests() {
  if (ConnectionManager::HasInstance())
    for (int32_t id : activeRequestIds) ConnectionManager::Instance()->CancelRequest(id);
  activeRequestIds.clear();
}

void GhostsManager::Debug_SaveLocalGhostData(const GhostData& data, const std::string& trackId) {
  if (PlatformHelper::DisableDev()) return;
  auto folder = GetLocalGhostDataPath() / trackId / std::to_string(data.StartIndex());
  std::error_code error;
  // The error is not checked here: if the folder cannot be made, opening the file fails and the
  // warning below reports it.
  std::filesystem::create_directories(folder, error);
  auto name = std::string(GHOST_DATA_NAME) + std::to_string(TimeUtils::GetUnixTimestampSeconds()) +
              std::string(GHOST_FILE_EXTENSION);
  std::ofstream out(folder / name, std::ios::binary);
  auto bytes = data.ConvertToRawBinary();
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) Log::Warning(Logs::RACE, "could not keep the ghost in {}", folder.string());
}

void GhostsManager::Debug_FetchLocalGhostData(const request::GhostQuery& request, const std::vector<int32_t>& positions,
                                              const std::shared_ptr<std::vector<InvalidDetails>>& invalidDetails) {
  (void)positions;
  // Candidates by start slot: the sub-folders of the track's folder named by a number.
  std::map<int32_t, std::vector<std::filesystem::path>> candidates;
  std::error_code error;
  auto trackFolder = GetLocalGhostDataPath() / request.trackId;
  // With the error argument, a track folder that does not exist gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(trackFolder, error)) {
    if (!entry.is_directory()) continue;
    int32_t slot = 0;
    auto name = entry.path().filename().string();
    auto [end, parsed] = std::from_chars(name.data(), name.data() + name.size(), slot);
    // The whole name must be a number: "12" is slot 12, while "12a" is skipped because parsing
    // stops at the "a".
    if (parsed != std::errc() || end != name.data() + name.size()) continue;
    for (const auto& file : std::filesystem::directory_iterator(entry.path(), error))
      if (file.path().filename().string().find(GHOST_DATA_NAME) != std::string::npos)
        candidates[slot].push_back(file.path());
  }
  // Set even when no file is found, so GhostsReady turns true and the race can be filled with
  // dummies.
  slots = Ghosts();
  auto& random = World::Get().Rng();
  for (int32_t slot : request.startPosition) {
    auto& list = candidates[slot];
    if (list.empty()) continue;
    size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(list.size())));
    // The index is capped at the last file in case Range returns its upper bound.
    auto path = list[std::min(pick, list.size() - 1)];
    // A used file leaves the list, so a slot requested twice does not get the same run twice.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::min(pick, list.size() - 1)));
    auto bytes = ReadFile(path);
    // A file that cannot be opened or parsed adds no entry and raises no error, unlike a download;
    // a dummy covers the gap.
    if (!bytes) continue;
    std::string why;
    if (auto ghost = GhostData::Parse(AsBytes(*bytes), invalidDetails.get(), &why)) {
      invalidDetails->emplace_back(*ghost->LockedState());
      slots->push_back(std::move(ghost));
    } else {
      Log::Warning(Logs::RACE, "skipping the kept ghost {}: {}", path.string(), why);
    }
  }
}

}  // namespace dravik
