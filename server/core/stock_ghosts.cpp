/*
 * Loads recorded ghosts from a folder's JSON index into memory and ranks those of one track by
 * race time. A ghost is known by its position in the loaded list: ForTrack returns such positions
 * and Get takes them back, so the list must keep its order after loading.
 */
#include "server/core/stock_ghosts.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/io/json.h"

namespace dravik::server {

std::unique_ptr<StockGhosts> StockGhosts::Load(const std::filesystem::path& folder, std::string* error) {
  auto result = std::make_unique<StockGhosts>();
  auto indexPath = folder / "index.json";
  std::error_code exists;
  if (!std::filesystem::exists(indexPath, exists)) return result;
  auto fail = [&](const std::string& why) -> std::unique_ptr<StockGhosts> {
    if (error) *error = indexPath.string() + ": " + why;
    return nullptr;
  };
  auto text = files::Read(indexPath);
  if (!text) return fail("cannot be read");
  std::string parseError;
  auto index = Json::Parse(*text, &parseError);
  // Items() gives null for JSON that parses but is no array; parseError is then empty and the
  // message ends after the colon.
  if (!index || !index->Items()) return fail("not a JSON array: " + parseError);
  for (const auto& entry : *index->Items()) {
    auto textOf = [&](std::string_view key) {
      auto* v = entry.Find(key);
      return v && v->GetString() ? *v->GetString() : std::string();
    };
    StockGhost ghost{textOf("trackId"), textOf("skill"), 0, {}};
    std::string file = textOf("file");
    // Only plain names beside the index: the index cannot point anywhere else.
    if (ghost.trackId.empty() || file.empty() || std::filesystem::path(file).filename().string() != file ||
        file.starts_with("."))
      return fail("an entry needs a trackId and a plain file name");
    if (auto time = entry.Find("raceTime") ? entry.Find("raceTime")->GetInt() : std::nullopt) ghost.raceTime = *time;
    auto data = files::Read(folder / file);
    if (!data) return fail("cannot read " + file);
    ghost.data = std::move(*data);
    result->ghosts.push_back(std::move(ghost));
  }
  return result;
}

std::vector<size_t> StockGhosts::ForTrack(std::string_view trackId, int64_t targetRaceTime) const {
  std::vector<size_t> found;
  for (size_t i = 0; i < ghosts.size(); ++i)
    if (ghosts[i].trackId == trackId) found.push_back(i);
  auto key = [&](size_t i) {
    // With a target of 60000, ghosts of 58000 and 61000 get the keys 2000 and 1000, so the second
    // comes first.
    return targetRaceTime > 0 ? std::abs(ghosts[i].raceTime - targetRaceTime) : ghosts[i].raceTime;
  };
  // std::sort is not stable, so equal keys fall back to the position to keep the order fixed.
  std::sort(found.begin(), found.end(), [&](size_t a, size_t b) { return key(a) != key(b) ? key(a) < key(b) : a < b; });
  return found;
}

}  // namespace dravik::server
