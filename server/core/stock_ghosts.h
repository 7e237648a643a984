// The ghosts the content generator recorded on each sample track at several skills, served to every
// player after other players' ghosts, so a race against ghosts has opponents from the first day. They
// are read once at start from <content>/ghosts/index.json and the files it names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::server {

struct StockGhost {
  std::string trackId;
  std::string skill;
  int64_t raceTime = 0;  // ms
  std::string data;      // the ghost file
};

class StockGhosts {
 public:
  // None with a reason when the index exists but does not read; an absent index gives no ghosts.
  static std::unique_ptr<StockGhosts> Load(const std::filesystem::path& folder, std::string* error);

  // Indexes of the ghosts of a track, those nearest the target time (ms) first; fastest first without one.
  std::vector<size_t> ForTrack(std::string_view trackId, int64_t targetRaceTime = 0) const;
  const StockGhost* Get(size_t index) const { return index < ghosts.size() ? &ghosts[index] : nullptr; }
  size_t Count() const { return ghosts.size(); }
  // Puts another file in the ghost's place (the same run under another driver's name).
  void Redress(size_t index, std::string data) {
    if (index < ghosts.size()) ghosts[index].data = std::move(data);
  }

 private:
  std::vector<StockGhost> ghosts;
};

}  // namespace dravik::server
