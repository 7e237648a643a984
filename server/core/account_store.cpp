/*
 * Keeps the server's accounts in SQLite: a method prepares a Statement, binds its values, steps it
 * and copies the columns out, so no statement outlives the call that made it. Open sets up the
 * connection and its tables before it hands out a store. The methods share that one connection,
 * and a Transaction groups several of them into one unit; outside it, each statement commits by
 * itself. Database failures are thrown as StoreError, while a lookup that finds no row returns an
 * empty optional, or 0 for the last sequence number.
 */
#include "server/core/account_store.h"

#include <sqlite3.h>

namespace dravik::server {
namespace {

// How many answers a player keeps for replay; a client resends only its latest few.
constexpr int KEPT_ANSWERS = 64;

// Run at each Open, hence IF NOT EXISTS. A table that already exists is left as it is, so a column
// added here must also be added in AddMissingColumns. Deleting a player cascades to the player's
// devices, sessions, documents, answers, ghosts and name; an idrun_users row stays and only loses
// its link.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL UNIQUE,
  public_id TEXT NOT NULL UNIQUE,
  created INTEGER NOT NULL,
  last_sequence INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS devices(
  token_hash TEXT PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS idrun_users(
  uid TEXT PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  player INTEGER REFERENCES players(id) ON DELETE SET NULL);
CREATE TABLE IF NOT EXISTS idrun_sessions(
  access_hash TEXT PRIMARY KEY,
  refresh_hash TEXT NOT NULL UNIQUE,
  uid TEXT NOT NULL REFERENCES idrun_users(uid) ON DELETE CASCADE,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS documents(
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY(player, name));
CREATE TABLE IF NOT EXISTS answers(
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  sequence INTEGER NOT NULL,
  fingerprint TEXT NOT NULL,
  headers TEXT NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY(player, sequence));
CREATE TABLE IF NOT EXISTS ghosts(
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  track TEXT NOT NULL,
  car TEXT NOT NULL,
  game_mode TEXT NOT NULL,
  race_time INTEGER NOT NULL,
  data BLOB NOT NULL,
  car_state TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS player_names(
  name_key TEXT PRIMARY KEY,
  player INTEGER NOT NULL UNIQUE REFERENCES players(id) ON DELETE CASCADE);
CREATE INDEX IF NOT EXISTS ghosts_by_track ON ghosts(track, id);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player);
)";

// One prepared statement, finalised when it goes out of scope.
class Statement {
 public:
  // The length is passed along, so sql needs no terminating zero. If preparing fails, the
  // destructor does not run, but SQLite has then left stmt null and nothing leaks.
  Statement(sqlite3* db, std::string_view sql) : db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
      throw StoreError(std::string("database: ") + sqlite3_errmsg(db));
  }
  // Also ends a read that stopped before its last row, as the one-row lookups do.
  ~Statement() { sqlite3_finalize(stmt); }
  // A copy would finalise the same stmt twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the columns read by Int and Text count from 0.
  Statement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt, index, value));
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view need only live for this
    // call. A view whose data pointer is null binds NULL, which a NOT NULL column refuses.
    Check(sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindBlob(int index, std::string_view bytes) {
    Check(sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Broken constraints end here, such as a token hash inserted twice, and so does a lock still
    // held when the busy timeout runs out.
    throw StoreError(std::string("database: ") + sqlite3_errmsg(db));
  }
  void Run() {
    while (Step()) {
    }
  }
  // A NULL column reads as 0, so a query whose column may be NULL has to filter it out, as
  // PlayerForIdrun does.
  int64_t Int(int column) { return sqlite3_column_int64(stmt, column); }
  std::string Text(int column) {
    // Reading as a blob serves TEXT and BLOB columns alike, and the byte count keeps embedded
    // zeros. The pointer is null for NULL and for a zero-length value; both become an empty
    // string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("database: ") + sqlite3_errmsg(db));
  }
  // Borrowed from the AccountStore, which closes it.
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
};

}  // namespace

std::unique_ptr<AccountStore> AccountStore::Open(const std::filesystem::path& file, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. It holds the message, so the text
    // is copied before the handle is closed; closing a null handle does nothing.
    if (error) *error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db, 5000);
  // From here the store owns the connection, so the early return below closes it too. The
  // constructor is private, which rules out make_unique.
  std::unique_ptr<AccountStore> store(new AccountStore(db));
  try {
    store->Exec("PRAGMA journal_mode=WAL");
    store->Exec("PRAGMA synchronous=FULL");
    // SQLite has foreign keys off by default and the setting lasts only for the connection.
    // Without it the ON DELETE rules of the schema would do nothing.
    store->Exec("PRAGMA foreign_keys=ON");
    store->Exec(SCHEMA);
    // Must follow SCHEMA, since it alters the ghosts table.
    store->AddMissingColumns();
  } catch (const StoreError& e) {
    if (error) *error = "cannot use " + file.string() + ": " + e.what();
    return nullptr;
  }
  return store;
}

// sqlite3_close refuses while statements are open; each Statement is local to a method, so none is
// left by now.
AccountStore::~AccountStore() { sqlite3_close(db); }

// Takes no bound values but can run several statements from one string, as SCHEMA needs. The copy
// supplies the terminating zero sqlite3_exec requires.
void AccountStore::Exec(std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError("database: " + text);
  }
}

// IMMEDIATE takes the write lock now, so waiting for another writer happens here and not halfway
// through the call. SQLite does not nest BEGIN: a second Transaction on a store with one open
// throws.
AccountStore::Transaction::Transaction(AccountStore& store) : store(store) { store.Exec("BEGIN IMMEDIATE"); }

AccountStore::Transaction::~Transaction() {
  // Calls SQLite directly because Exec may throw, which a destructor must not do. The result is
  // ignored, as SQLite may already have rolled back after an error.
  if (!done) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void AccountStore::Transaction::Commit() {
  store.Exec("COMMIT");
  // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
  done = true;
}

// Returns the row id that the other methods take as player, not the playerId text. A playerId or
// publicId already in use throws.
int64_t AccountStore::CreatePlayer(std::string_view playerId, std::string_view publicId, int64_t now) {
  Statement(db, "INSERT INTO players(player_id, public_id, created) VALUES(?, ?, ?)")
      .Bind(1, playerId)
      .Bind(2, publicId)
      .Bind(3, now)
      .Run();
  return sqlite3_last_insert_rowid(db);
}

void AccountStore::DeletePlayer(int64_t player) { Statement(db, "DELETE FROM players WHERE id = ?").Bind(1, player).Run(); }

std::optional<int64_t> AccountStore::PlayerForName(std::string_view nameKey) {
  Statement s(db, "SELECT player FROM player_names WHERE name_key = ?");
  s.Bind(1, nameKey);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

void AccountStore::SetPlayerName(int64_t player, std::string_view nameKey) {
  // The old name goes first because player is UNIQUE in this table. If another player holds
  // nameKey, the insert throws, and an enclosing Transaction then restores the old name.
  Statement(db, "DELETE FROM player_names WHERE player = ?").Bind(1, player).Run();
  Statement(db, "INSERT INTO player_names(name_key, player) VALUES(?, ?)").Bind(1, nameKey).Bind(2, player).Run();
}

std::optional<std::string> AccountStore::PlayerId(int64_t player) {
  Statement s(db, "SELECT player_id FROM players WHERE id = ?");
  s.Bind(1, player);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

std::optional<int64_t> AccountStore::PlayerForPublicId(std::string_view publicId) {
  Statement s(db, "SELECT id FROM players WHERE public_id = ?");
  s.Bind(1, publicId);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

int64_t AccountStore::PlayerCount() {
  Statement s(db, "SELECT COUNT(*) FROM players");
  // COUNT(*) yields a row even for an empty table, so the result needs no check.
  s.Step();
  return s.Int(0);
}

void AccountStore::AddDevice(std::string_view tokenHash, int64_t player, int64_t now) {
  Statement(db, "INSERT INTO devices(token_hash, player, created) VALUES(?, ?, ?)")
      .Bind(1, tokenHash)
      .Bind(2, player)
      .Bind(3, now)
      .Run();
}

std::optional<int64_t> AccountStore::PlayerForDevice(std::string_view tokenHash) {
  Statement s(db, "SELECT player FROM devices WHERE token_hash = ?");
  s.Bind(1, tokenHash);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

void AccountStore::AddSession(std::string_view tokenHash, int64_t player, int64_t expires) {
  Statement(db, "INSERT INTO sessions(token_hash, player, expires) VALUES(?, ?, ?)")
      .Bind(1, tokenHash)
      .Bind(2, player)
      .Bind(3, expires)
      .Run();
}

std::optional<int64_t> AccountStore::PlayerForSession(std::string_view tokenHash, int64_t now) {
  Statement s(db, "SELECT player, expires FROM sessions WHERE token_hash = ?");
  s.Bind(1, tokenHash);
  // The expiry second itself is too late: with expires 1000 the session is found at 999 but not at
  // 1000.
  if (!s.Step() || s.Int(1) <= now) return std::nullopt;
  return s.Int(0);
}

std::optional<std::string> AccountStore::Document(int64_t player, std::string_view name) {
  Statement s(db, "SELECT body FROM documents WHERE player = ? AND name = ?");
  s.Bind(1, player).Bind(2, name);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// Replaces the whole body if the player already has a document of that name; nothing is merged.
void AccountStore::SaveDocument(int64_t player, std::string_view name, std::string_view body) {
  Statement(db,
            "INSERT INTO documents(player, name, body) VALUES(?, ?, ?) "
            "ON CONFLICT(player, name) DO UPDATE SET body = excluded.body")
      .Bind(1, player)
      .Bind(2, name)
      .Bind(3, body)
      .Run();
}

// 0 stands both for a player without answers and for an unknown player.
int64_t AccountStore::LastSequence(int64_t player) {
  Statement s(db, "SELECT last_sequence FROM players WHERE id = ?");
  s.Bind(1, player);
  return s.Step() ? s.Int(0) : 0;
}

std::optional<StoredAnswer> AccountStore::Answer(int64_t player, int64_t sequence) {
  Statement s(db, "SELECT fingerprint, headers, body FROM answers WHERE player = ? AND sequence = ?");
  s.Bind(1, player).Bind(2, sequence);
  if (!s.Step()) return std::nullopt;
  return StoredAnswer{s.Text(0), s.Text(1), s.Text(2)};
}

// Saving the same sequence twice for a player throws on the primary key. The three statements
// belong together, so an enclosing Transaction is what keeps them all or none.
void AccountStore::SaveAnswer(int64_t player, int64_t sequence, const StoredAnswer& answer) {
  Statement(db, "INSERT INTO answers(player, sequence, fingerprint, headers, body) VALUES(?, ?, ?, ?, ?)")
      .Bind(1, player)
      .Bind(2, sequence)
      .Bind(3, answer.fingerprint)
      .Bind(4, answer.headers)
      .Bind(5, answer.body)
      .Run();
  // MAX keeps the number from falling: with 12 stored, saving answer 10 leaves 12.
  Statement(db, "UPDATE players SET last_sequence = MAX(last_sequence, ?) WHERE id = ?").Bind(1, sequence).Bind(2, player).Run();
  // Keeps the highest sequence numbers, not the last ones saved. With 1 to 64 stored, saving 65
  // removes 1; a number below all 64 kept is removed again at once.
  Statement(db,
            "DELETE FROM answers WHERE player = ? AND sequence NOT IN "
            "(SELECT sequence FROM answers WHERE player = ? ORDER BY sequence DESC LIMIT ?)")
      .Bind(1, player)
      .Bind(2, player)
      .Bind(3, KEPT_ANSWERS)
      .Run();
}

// The id and playerId in ghost are ignored: the database assigns the id, and FindGhosts gets
// playerId from the players table.
int64_t AccountStore::AddGhost(const GhostRow& ghost, std::string_view data) {
  Statement(db,
            "INSERT INTO ghosts(player, track, car, game_mode, race_time, data, car_state) VALUES(?, ?, ?, ?, ?, ?, ?)")
      .Bind(1, ghost.player)
      .Bind(2, ghost.trackId)
      .Bind(3, ghost.carId)
      .Bind(4, ghost.gameMode)
      .Bind(5, ghost.raceTime)
      .BindBlob(6, data)
      .Bind(7, ghost.carState)
      .Run();
  return sqlite3_last_insert_rowid(db);
}

// Ids stand in for age in the ordering. The recording and carState are not loaded, so carState
// stays empty in these rows; GhostData and GhostCarState fetch them by id.
std::vector<GhostRow> AccountStore::FindGhosts(std::string_view trackId, int64_t excludePlayer, int limit) {
  Statement s(db,
              "SELECT g.id, g.player, p.player_id, g.track, g.car, g.game_mode, g.race_time FROM ghosts g "
              "JOIN players p ON p.id = g.player WHERE g.track = ? AND g.player != ? ORDER BY g.id DESC LIMIT ?");
  s.Bind(1, trackId).Bind(2, excludePlayer).Bind(3, limit);
  std::vector<GhostRow> rows;
  while (s.Step()) rows.push_back({s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Int(6)});
  return rows;
}

std::optional<std::string> AccountStore::GhostData(int64_t id) {
  Statement s(db, "SELECT data FROM ghosts WHERE id = ?");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// An empty string means the ghost exists without a car state; nullopt means there is no such
// ghost.
std::optional<std::string> AccountStore::GhostCarState(int64_t id) {
  Statement s(db, "SELECT car_state FROM ghosts WHERE id = ?");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// A store made before a column was added gets it, with its default, so that older data folders open.
void AccountStore::AddMissingColumns() {
  // SQLite's ADD COLUMN has no IF NOT EXISTS, so the column is looked up first. Adding a NOT NULL
  // column needs a default to fill the existing rows.
  Statement columns(db, "SELECT 1 FROM pragma_table_info('ghosts') WHERE name = 'car_state'");
  if (!columns.Step()) Exec("ALTER TABLE ghosts ADD COLUMN car_state TEXT NOT NULL DEFAULT ''");
}

// The uid returned equals newUid only if the name was new, so callers must go on with the returned
// one.
std::string AccountStore::IdrunUser(std::string_view name, std::string_view newUid) {
  Statement find(db, "SELECT uid FROM idrun_users WHERE name = ?");
  find.Bind(1, name);
  if (find.Step()) return find.Text(0);
  Statement(db, "INSERT INTO idrun_users(uid, name) VALUES(?, ?)").Bind(1, newUid).Bind(2, name).Run();
  return std::string(newUid);
}

std::optional<std::string> AccountStore::IdrunName(std::string_view uid) {
  Statement s(db, "SELECT name FROM idrun_users WHERE uid = ?");
  s.Bind(1, uid);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void AccountStore::AddIdrunSession(std::string_view accessHash, std::string_view refreshHash, std::string_view uid,
                                   int64_t expires) {
  Statement(db, "INSERT INTO idrun_sessions(access_hash, refresh_hash, uid, expires) VALUES(?, ?, ?, ?)")
      .Bind(1, accessHash)
      .Bind(2, refreshHash)
      .Bind(3, uid)
      .Bind(4, expires)
      .Run();
}

std::optional<std::string> AccountStore::IdrunUidForAccess(std::string_view accessHash, int64_t now) {
  Statement s(db, "SELECT uid, expires FROM idrun_sessions WHERE access_hash = ?");
  s.Bind(1, accessHash);
  if (!s.Step() || s.Int(1) <= now) return std::nullopt;
  return s.Text(0);
}

// The expiry is not looked at: a refresh hash finds its uid even after the access hash has
// expired, until the row is deleted.
std::optional<std::string> AccountStore::IdrunUidForRefresh(std::string_view refreshHash) {
  Statement s(db, "SELECT uid FROM idrun_sessions WHERE refresh_hash = ?");
  s.Bind(1, refreshHash);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// Both hashes sit in one row, so either of them ends the pair. An unknown hash deletes nothing and
// raises no error.
void AccountStore::DeleteIdrunSession(std::string_view accessOrRefreshHash) {
  Statement(db, "DELETE FROM idrun_sessions WHERE access_hash = ? OR refresh_hash = ?")
      .Bind(1, accessOrRefreshHash)
      .Bind(2, accessOrRefreshHash)
      .Run();
}

std::optional<int64_t> AccountStore::PlayerForIdrun(std::string_view uid) {
  // An account not yet linked has a NULL player, which Int would turn into player 0.
  Statement s(db, "SELECT player FROM idrun_users WHERE uid = ? AND player IS NOT NULL");
  s.Bind(1, uid);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

std::optional<std::string> AccountStore::IdrunForPlayer(int64_t player) {
  Statement s(db, "SELECT uid FROM idrun_users WHERE player = ?");
  s.Bind(1, player);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// Overwrites an earlier link. An unknown uid changes nothing, but an unknown player breaks the
// foreign key and throws.
void AccountStore::LinkIdrun(std::string_view uid, int64_t player) {
  Statement(db, "UPDATE idrun_users SET player = ? WHERE uid = ?").Bind(1, player).Bind(2, uid).Run();
}

// The device keeps its token, which from now on leads PlayerForDevice to the new player.
void AccountStore::MoveDevice(std::string_view tokenHash, int64_t player) {
  Statement(db, "UPDATE devices SET player = ? WHERE token_hash = ?").Bind(1, player).Bind(2, tokenHash).Run();
}

}  // namespace dravik::server
