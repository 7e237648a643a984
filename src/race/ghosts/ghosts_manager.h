// Opponent ghosts for a race: asks the server which recordings fit the race, downloads and reads each
// one, gives each a grid slot, and fills every slot no recording covers with a dummy (a made-up
// driver and car with no recording, raced by a bot). Menus query first, wait until GhostsReady or
// IsError, then take the ghosts. A download that fails, or a file that does not read, flags IsError
// and calls the caller's error handler, so no caller waits for a slot that never fills.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/api/requests/race.h"
#include "data/enums/car_enums.h"
#include "online/web_request.h"
#include "race/ghosts/ghost_data.h"
#include "race/session/race_seams.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class ServerStaticData;

class GhostsManager final : public Singleton<GhostsManager>, public RaceGhostSource {
 public:
  static constexpr std::string_view GHOST_DATA_NAME = "data_ghost_";
  static constexpr std::string_view GHOSTS_FOLDER = "Ghosts";

  using ErrorHandler = std::function<void(int32_t code, const std::string& message)>;
  using Ghosts = std::vector<std::shared_ptr<GhostData>>;

  // Filters for made-up opponents' cars; zero means none.
  struct DummySpecs {
    Rarity rarity = Rarity::Undefined;
    CarTier tier = CarTier{};
  };

  // The static data dummies are made from; the logged-in session's when none is set.
  void SetStaticData(const ServerStaticData* data) { staticData = data; }
  // The data folder the development store lives under; the start-up plugs it.
  static void SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }
  static std::filesystem::path GetLocalGhostDataPath() { return dataFolder / GHOSTS_FOLDER; }

  void Awake() override { RaceGhostSource::SetCurrent(this); }
  void OnDestroy() override;

  // invalidDetails: the identities already in the race; every ghost read is added to it.
  void QueryGhosts(Priority priority, const request::GhostQuery& request, const std::vector<int32_t>& positions,
                   std::vector<InvalidDetails> invalidDetails, const ErrorHandler& onError = nullptr);
  void LoadGhosts(Priority priority, const std::vector<std::string>& urls, const std::vector<int32_t>& positions,
                  const std::shared_ptr<std::vector<InvalidDetails>>& invalidDetails, const ErrorHandler& onError);

  // Every slot filled (true for none); false before any answer.
  bool GhostsReady() const;
  bool AllMapped() const;
  int32_t GhostCount() const { return slots ? static_cast<int32_t>(slots->size()) : 0; }
  bool IsError() const { return isError; }
  // A downloaded file did not read since the last ClearData: the race cannot be set up as asked.
  bool Unreadable() const { return unreadable; }
  // The player's notice for an unreadable ghost; the screen that launched stays as it is.
  static void ShowUnreadableNotice();

  // One ghost per position: the loaded ghosts that took a slot first (by time when asked), then
  // dummies, reused by position until ClearData.
  Ghosts GetGhosts(const std::vector<int32_t>& positions, GhostData::Sorting sort, DummySpecs specs);
  void MapGhosts(const std::vector<int32_t>& positions);
  std::shared_ptr<GhostData> GenerateDummyGhost(int32_t startIndex, DummySpecs specs);

  void ClearData();
  void CancelActiveRequests();

  // Development builds keep the player's runs on this device, by track and start slot.
  void Debug_SaveLocalGhostData(const GhostData& data, const std::string& trackId);
  void Debug_FetchLocalGhostData(const request::GhostQuery& request, const std::vector<int32_t>& positions,
                                 const std::shared_ptr<std::vector<InvalidDetails>>& invalidDetails);

  // RaceGhostSource: dummies dressed by the overrides, in order, for sessions that build their own.
  SessionGhosts GetGhosts(const std::vector<int32_t>& slots, const std::vector<VisualOverride>& overrides) override;

 private:
  void Fail(int32_t code, const std::string& message, const ErrorHandler& onError);
  // Reads slot i's file; false (with the error raised) when it does not read.
  bool FillSlot(size_t index, ByteView bytes, std::vector<InvalidDetails>& invalidDetails, const ErrorHandler& onError);

  const ServerStaticData* StaticData() const;

  static inline std::filesystem::path dataFolder = ".";
  const ServerStaticData* staticData = nullptr;
  std::vector<int32_t> activeRequestIds;
  std::optional<Ghosts> slots;  // one per URL of the last query; null until read
  Ghosts dummies;
  bool isError = false;
  bool unreadable = false;
  uint32_t generation = 0;  // answers of a query cleared since are dropped
};

}  // namespace dravik
