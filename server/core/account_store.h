// The server's accounts in one SQLite file: players, their device and session tokens (kept as
// SHA-256 hashes only), their state as JSON documents, the stored answers that repeated sequence
// numbers replay, and recorded ghosts. WAL with synchronous=FULL: a committed call survives a kill.
// Not thread-safe; the server runs one call at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dravik::server {

// A failure of the database; the call that met it is rolled back.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StoredAnswer {
  std::string fingerprint;  // hash of the request it answered
  std::string headers;      // JSON object of the status headers
  std::string body;
};

struct GhostRow {
  int64_t id = 0;
  int64_t player = 0;
  std::string playerId;
  std::string trackId;
  std::string carId;
  std::string gameMode;
  int64_t raceTime = 0;  // milliseconds
  std::string carState;  // the raced car as the result sent it (JSON); empty when it did not name the race's car
};

class AccountStore {
 public:
  // Opens or creates the database; fails with a message when the file cannot be used.
  static std::unique_ptr<AccountStore> Open(const std::filesystem::path& file, std::string* error);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // One transaction; rolled back when dropped without Commit.
  class Transaction {
   public:
    explicit Transaction(AccountStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    AccountStore& store;
    bool done = false;
  };

  int64_t CreatePlayer(std::string_view playerId, std::string_view publicId, int64_t now);
  void DeletePlayer(int64_t player);
  std::optional<std::string> PlayerId(int64_t player);
  // The player shown to others under this public id.
  std::optional<int64_t> PlayerForPublicId(std::string_view publicId);
  int64_t PlayerCount();
  // The players' chosen names, one player each, by a key that folds letter case.
  std::optional<int64_t> PlayerForName(std::string_view nameKey);
  void SetPlayerName(int64_t player, std::string_view nameKey);

  void AddDevice(std::string_view tokenHash, int64_t player, int64_t now);
  std::optional<int64_t> PlayerForDevice(std::string_view tokenHash);
  void AddSession(std::string_view tokenHash, int64_t player, int64_t expires);
  // The player of a session that has not expired.
  std::optional<int64_t> PlayerForSession(std::string_view tokenHash, int64_t now);

  // The identity service's accounts (by sign-in name) and sessions (tokens as hashes), and the game
  // account each identity account is linked with.
  // The uid of the account of that name, made with newUid when there is none.
  std::string IdrunUser(std::string_view name, std::string_view newUid);
  std::optional<std::string> IdrunName(std::string_view uid);
  void AddIdrunSession(std::string_view accessHash, std::string_view refreshHash, std::string_view uid,
                       int64_t expires);
  std::optional<std::string> IdrunUidForAccess(std::string_view accessHash, int64_t now);
  std::optional<std::string> IdrunUidForRefresh(std::string_view refreshHash);
  void DeleteIdrunSession(std::string_view accessOrRefreshHash);
  std::optional<int64_t> PlayerForIdrun(std::string_view uid);
  std::optional<std::string> IdrunForPlayer(int64_t player);
  void LinkIdrun(std::string_view uid, int64_t player);
  void MoveDevice(std::string_view tokenHash, int64_t player);

  std::optional<std::string> Document(int64_t player, std::string_view name);
  void SaveDocument(int64_t player, std::string_view name, std::string_view body);

  int64_t LastSequence(int64_t player);
  std::optional<StoredAnswer> Answer(int64_t player, int64_t sequence);
  // Stores the answer, raises the player's last sequence number and keeps only the latest answers.
  void SaveAnswer(int64_t player, int64_t sequence, const StoredAnswer& answer);

  int64_t AddGhost(const GhostRow& ghost, std::string_view data);
  // Other players' latest ghosts on a track, newest first.
  std::vector<GhostRow> FindGhosts(std::string_view trackId, int64_t excludePlayer, int limit);
  std::optional<std::string> GhostData(int64_t id);
  std::optional<std::string> GhostCarState(int64_t id);

 private:
  explicit AccountStore(sqlite3* db) : db(db) {}
  void Exec(std::string_view sql);
  void AddMissingColumns();
  sqlite3* db;
};

}  // namespace dravik::server
