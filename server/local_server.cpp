/*
 * Runs the game's server inside one process: Start builds a complete Impl and swaps it in only
 * when everything has loaded and the ports are open. GET routes serve downloads, identity pages
 * and the analytics configuration, while POST requests go through HandlePost, which applies
 * planned faults and sends game calls to Dispatch. Dispatch checks the request and its session and
 * lets Call run one rule in a store transaction. callMutex serializes the request work on the
 * store, and seenMutex guards only the logs of requests and analytics records.
 */
#include "server/local_server.h"

#include <httplib.h>

#include <deque>
#include <random>
#include <mutex>
#include <random>
#include <thread>

#include "data/api/answers/account.h"
#include "data/api/catalogue.h"
#include "data/api/requests/account.h"
#include "data/api/signing.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/io/json.h"
#include "server/calls/analytics_sinks.h"
#include "server/calls/player_rules.h"
#include "server/core/account_store.h"
#include "server/core/call.h"
#include "server/core/content.h"
#include "server/core/request_checks.h"
#include "server/core/sample_players.h"
#include "server/core/stock_ghosts.h"
#include "server/identity/identity_service.h"
#include "engine/crypto/crypto.h"

namespace dravik::server {
namespace {

constexpr size_t SEEN_LIMIT = 1000;
// Bounds both the body and the query text that a log entry keeps.
constexpr size_t SEEN_BODY_BYTES = 4096;
constexpr size_t SDK_RECORD_LIMIT = 2000;

// The parts of an answer that a replay gives back unchanged.
struct Answer {
  // Not part of a stored answer: HeadersJson leaves it out and FromStored falls back to 200. That
  // holds because Call saves only answers whose status is 200.
  int status = 200;
  std::string xStatus, reason, info;
  std::string body;
};

// Empty texts are left out, and FromStored reads a missing member back as empty, so the pair keeps
// the difference between a header that was sent and one that was not.
std::string HeadersJson(const Answer& a) {
  Json h = Json::MakeObject();
  if (!a.xStatus.empty()) h.Set("x-status", a.xStatus);
  if (!a.reason.empty()) h.Set("x-detailedreason", a.reason);
  if (!a.info.empty()) h.Set("x-detailedinfo", a.info);
  return h.Dump();
}

// Undoes HeadersJson. If the stored headers do not parse, the answer still carries its body, with
// no extra headers.
Answer FromStored(const StoredAnswer& stored) {
  Answer a;
  a.body = stored.body;
  if (auto h = Json::Parse(stored.headers)) {
    if (auto* v = h->Find("x-status"); v && v->GetString()) a.xStatus = *v->GetString();
    if (auto* v = h->Find("x-detailedreason"); v && v->GetString()) a.reason = *v->GetString();
    if (auto* v = h->Find("x-detailedinfo"); v && v->GetString()) a.info = *v->GetString();
  }
  return a;
}

Answer Plain(int status, std::string_view message) {
  Answer a;
  a.status = status;
  Json body = Json::MakeObject();
  body.Set("error", message);
  a.body = body.Dump();
  return a;
}

std::optional<int64_t> ParseInt(std::string_view text) {
  // Eighteen digits reach at most 999999999999999999, which fits an int64_t, so the loop cannot
  // overflow; some numbers of nineteen digits would not fit. Signs and blanks are refused as well,
  // so a result is never negative.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Follows Linux's link to the running program, and falls back to the working folder where that
// link cannot be read.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

// Fills each path or key left empty: a value already in the options wins, then the settings file,
// then a default under the content folder. The options may be partly filled when it fails, so
// Start hands it its own copy.
bool ResolveOptions(ServerOptions& o, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (o.dataDir.empty()) return fail("no data folder given");
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  // This check decides, not the result of create_directories, which also returns false when the
  // folder was already there.
  if (!std::filesystem::is_directory(o.dataDir, ec)) return fail("cannot use the data folder " + o.dataDir.string());
  auto settingsPath = o.dataDir / SETTINGS_FILE;
  if (std::filesystem::exists(settingsPath, ec)) {
    auto text = files::Read(settingsPath);
    std::string parseError;
    // A file that cannot be read and one that does not parse end in the same refusal; only the
    // second adds a parse error to it.
    auto settings = text ? Json::Parse(*text, &parseError) : std::nullopt;
    if (!settings || !settings->IsObject()) return fail("cannot read " + settingsPath.string() + ": " + parseError);
    auto textOf = [&](std::string_view key) -> std::string {
      auto* v = settings->Find(key);
      return v && v->GetString() ? *v->GetString() : std::string();
    };
    if (o.signingKeyHex.empty()) o.signingKeyHex = textOf("signingKey");
    if (o.staticDataFile.empty() && !textOf("staticData").empty()) o.staticDataFile = textOf("staticData");
    if (o.textsFolder.empty() && !textOf("texts").empty()) o.textsFolder = textOf("texts");
  }
  if (o.signingKeyHex.empty())
    return fail("no signing key: pass --signing-key or set \"signingKey\" in " + settingsPath.string());
  if (!api::SigningKey::FromHex(o.signingKeyHex)) return fail("the signing key must be 128 hexadecimal digits");
  // The content folder sits beside the program's folder: a program in /opt/game/bin looks in
  // /opt/game/content. This must come before the next two defaults, which build on it.
  if (o.contentDir.empty()) o.contentDir = ProgramFolder().parent_path() / "content";
  if (o.staticDataFile.empty()) o.staticDataFile = o.contentDir / "data" / "static_data.json";
  if (o.textsFolder.empty()) o.textsFolder = o.contentDir / "texts";
  // Port 0 is allowed and makes Start bind to any free port.
  if (o.port < 0 || o.port > 65535) return fail("the port must lie between 0 and 65535");
  return true;
}

// All state of one server run. The routes and the room service's callback keep a raw pointer to
// it, so it must stay at one place in memory; Start moves only the unique_ptr that owns it.
// Members are destroyed in reverse order, so identity, which holds a reference to the store, has
// to be declared after it.
struct LocalServer::Impl {
  ServerOptions options;
  api::SigningKey key;
  std::unique_ptr<AccountStore> store;
  std::unique_ptr<Content> content;
  std::unique_ptr<StockGhosts> stockGhosts;
  std::unique_ptr<SamplePlayers> samplePlayers;
  std::unique_ptr<IdentityService> identity;
  httplib::Server http;
  std::thread thread;
  int port = 0;
  ServerClock clock;
  Random random;  // used only under callMutex
  FaultPlan faults;
  SystemRealClock roomClock;
  std::unique_ptr<rooms::RoomRelay> rooms;
  std::mutex callMutex;  // one call at a time: each is one transaction
  mutable std::mutex seenMutex;
  std::deque<SeenRequest> seen;
  std::deque<SdkRecord> sdkRecords;  // under seenMutex

  // The port is 0 until Start has bound the socket, so the result is usable only after that.
  // Callers append paths without a slash of their own and rely on the one at the end.
  std::string BaseUrl() const { return "http://" + options.host + ":" + std::to_string(port) + "/"; }

  void Remember(SeenRequest r) {
    // May be taken while callMutex is held, as the "/validate" route does, so code that holds
    // seenMutex must never wait for callMutex.
    std::lock_guard lock(seenMutex);
    seen.push_back(std::move(r));
    if (seen.size() > SEEN_LIMIT) seen.pop_front();
  }
  void RememberSdk(std::vector<SdkRecord> records) {
    std::lock_guard lock(seenMutex);
    // The batch goes in under one lock, so a reader sees all of it or nothing. It is trimmed
    // afterwards in a loop, as one batch can exceed the limit by many: of 2500 records in an empty
    // log the last 2000 stay.
    for (auto& r : records) sdkRecords.push_back(std::move(r));
    while (sdkRecords.size() > SDK_RECORD_LIMIT) sdkRecords.pop_front();
  }

  void Routes();
  void HandlePost(const httplib::Request& req, httplib::Response& res);
  Answer Dispatch(const httplib::Request& req, std::string_view path, SeenRequest& log);
  bool DownloadSigned(const httplib::Request& req) const;
  // A fault planned for a download path: true when it answered in place of the download. namedOnly:
  // only a fault planned for this path, not one for every path.
  bool DownloadFault(std::string_view path, httplib::Response& res, bool namedOnly = false);
  Answer Signup(const Json& body);
  Answer Login(std::string_view query);
  Answer Call(const CallRoute& route, int64_t player, int64_t sequence, const httplib::Request& req, const Json& body,
              bool& replayed);
  int64_t CreatePlayer(AccountKind kind, const std::string& deviceToken);
  // Writes the sample players' accounts and hands the recorded stock ghosts out among them.
  bool SeedSamplePlayers(std::string* error);

  // The room service admits the holders of live sessions.
  bool SignedIn(std::string_view sessionToken) {
    // The mutex is not recursive, so this must not be called from code that already holds
    // callMutex. A storage failure below counts as not signed in.
    std::lock_guard lock(callMutex);
    try {
      return store->PlayerForSession(TokenHash(sessionToken), clock.Now()).has_value();
    } catch (const StoreError&) {
      return false;
    }
  }
};

void LocalServer::Impl::Routes() {
  // Bodies up to four times the limit are read and refused with 400; longer ones the HTTP layer cuts off.
  http.set_payload_max_length(options.maxBodyBytes * 4);
  http.set_tcp_nodelay(true);  // answers are small: do not wait to coalesce them
  // Runs before a route is chosen, so refusals and injected faults carry the time too. Unhandled
  // lets the normal routing go on.
  http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
    res.set_header("x-time", std::to_string(clock.Now()));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Takes every POST path; HandlePost tells the kinds of call apart itself.
  http.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { HandlePost(req, res); });
  http.Get("/content/([0-9a-f]+\\.(json|csv))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!DownloadSigned(req)) {
      res.status = 400;
      return;
    }
    const Download* d = content->Find(req.matches[1].str());
    res.status = d ? 200 : 404;
    // Downloads are seen too, so tests can tell whether a start fetched the documents again.
    Remember({.method = req.method, .path = "content/" + req.matches[1].str(), .status = res.status});
    if (d) res.set_content(d->bytes, d->contentType);
  });
  http.Get("/ghosts/stock/([0-9]{1,6})", [this](const httplib::Request& req, httplib::Response& res) {
    if (!DownloadSigned(req)) {
      res.status = 400;
      return;
    }
    if (DownloadFault(GHOST_FAULT_PATH, res)) return;
    // The pattern admits one to six digits, so ParseInt has a value here. No lock is needed: stock
    // ghosts change only in SeedSamplePlayers, which runs before the server listens.
    const StockGhost* ghost = stockGhosts->Get(static_cast<size_t>(*ParseInt(req.matches[1].str())));
    if (!ghost) {
      res.status = 404;
      return;
    }
    res.set_content(ghost->data, "application/octet-stream");
  });
  http.Get("/ghosts/([0-9]{1,18})", [this](const httplib::Request& req, httplib::Response& res) {
    if (!DownloadSigned(req)) {
      res.status = 400;
      return;
    }
    // Both ghost routes ask for the same fault path, so one plan covers stock and player ghosts.
    // It comes before the lock, so a planned delay does not hold up other calls.
    if (DownloadFault(GHOST_FAULT_PATH, res)) return;
    std::lock_guard lock(callMutex);
    auto data = store->GhostData(*ParseInt(req.matches[1].str()));
    if (!data) {
      res.status = 404;
      return;
    }
    res.set_content(*data, "application/octet-stream");
  });
  http.Get("/validate", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(callMutex);
    IdentityAnswer a;
    try {
      // Signing in writes to the store, so the page runs in a transaction under the call lock. If
      // the store throws, the transaction ends without its commit and the answer is replaced by a
      // 500.
      AccountStore::Transaction t(*store);
      // Read from the raw query: the key token's '+' must not turn into a blank.
      auto query = api::ParseQuery(TargetQuery(req.target));
      auto value = [&](const char* name) {
        auto it = query.find(name);
        return it == query.end() ? std::string() : std::string(it->second);
      };
      a = identity->LoginPage(value("application"), value("encryptionKey"), value("login"), clock.Now());
      t.Commit();
    } catch (const StoreError&) {
      a = {500, "text/plain", "storage failure", {}};
    }
    // The query stays out of the log entry, since it carries the key that the login is encrypted
    // with.
    Remember({.method = req.method, .path = "validate", .status = a.status});
    res.status = a.status;
    if (!a.location.empty()) res.set_header("Location", a.location);
    res.set_content(a.body, a.contentType);
  });
  http.Get("/social", [this](const httplib::Request& req, httplib::Response& res) {
    auto query = api::ParseQuery(TargetQuery(req.target));
    auto value = [&](const char* name) {
      auto it = query.find(name);
      return it == query.end() ? std::string() : std::string(it->second);
    };
    // Takes neither lock nor transaction, because SocialPage does not touch the store.
    auto a = identity->SocialPage(value("provider"), value("access_token"), value("application"),
                                  value("encryptionKey"));
    Remember({.method = req.method, .path = "social", .status = a.status});
    res.status = a.status;
    res.set_content(a.body, a.contentType);
  });
  // The pattern limits the alias to characters that may stand in a URL path, which Policies relies
  // on when it inserts the alias unescaped.
  http.Get("/idrun/api/consent/form/([A-Za-z0-9_-]{1,64})/policies",
           [this](const httplib::Request& req, httplib::Response& res) {
             auto a = identity->Policies(req.matches[1].str(), BaseUrl());
             Remember({.method = req.method, .path = "idrun/api/consent/form/policies", .status = a.status});
             res.status = a.status;
             res.set_content(a.body, a.contentType);
           });
  http.Get(std::string(CONFIG_PATH), [this](const httplib::Request& req, httplib::Response& res) {
    auto platform = req.get_param_value("platform");
    // A missing platform reads as empty text and so ends in 404 as well.
    if (platform != "android" && platform != "ios") {
      res.status = 404;
      return;
    }
    // A fault planned for it answers in its place (a test serves a broken or odd document this way).
    if (DownloadFault(CONFIG_PATH.substr(1), res, true)) {
      Remember({.method = req.method, .path = std::string(CONFIG_PATH.substr(1)), .status = res.status});
      return;
    }
    Remember({.method = req.method, .path = std::string(CONFIG_PATH.substr(1)), .status = 200});
    res.set_content(AnalyticsConfiguration(BaseUrl(), platform), "application/json");
  });
  // Catches what a handler let through. The client gets a fixed text, without the exception's own
  // message.
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
    res.status = 500;
    res.set_content(Plain(500, "internal error").body, "application/json");
  });
}

// Downloads sit at absolute addresses that the client signs whole: "GET:/http://host:port/content/x:".
bool LocalServer::Impl::DownloadSigned(const httplib::Request& req) const {
  // The client signs the URL with the host name it used, which can differ from options.host, so
  // the URL is rebuilt from the Host header. The configured address stands in only when that
  // header is missing.
  std::string host = req.get_header_value("Host");
  std::string url = host.empty() ? BaseUrl() + std::string(TargetPath(req.target)) : "http://" + host + req.target;
  return api::VerifyUrlSignature(key, req.method, url, req.body,
                                 req.get_header_value(std::string(api::SIGNATURE_HEADER)));
}

// False tells the route to go on with the real download. A delay therefore sleeps first and then
// returns false, which gives a late but otherwise normal answer.
bool LocalServer::Impl::DownloadFault(std::string_view path, httplib::Response& res, bool namedOnly) {
  auto fault = namedOnly ? faults.TakeNamed(path) : faults.Take(path);
  if (!fault) return false;
  switch (fault->kind) {
    case Fault::Kind::Delay:
      std::this_thread::sleep_for(std::chrono::duration<double>(fault->delaySeconds));
      return false;
    case Fault::Kind::DropBeforeCall:
    case Fault::Kind::DropAfterCall:
      // Announces 64 bytes and then delivers none, which breaks the connection. Dropping before or
      // after the call is the same here, as a download has no call to run.
      res.set_content_provider(64, "application/octet-stream", [](size_t, size_t, httplib::DataSink&) { return false; });
      return true;
    case Fault::Kind::HttpStatus:
    // For a download a refusal is just an HTTP status; the x-status header belongs to calls.
    case Fault::Kind::Refusal: res.status = fault->code; return true;
    case Fault::Kind::Garbled: res.set_content(fault->info, "application/octet-stream"); return true;
  }
  return false;
}

// Builds the log entry, takes one planned fault, gets an answer from the matching branch and sends
// it. Both drop cases leave through the drop lambda; the rest share the sending code at the end,
// so the answer and its log entry agree.
void LocalServer::Impl::HandlePost(const httplib::Request& req, httplib::Response& res) {
  std::string path(TargetPath(req.target));
  SeenRequest log;
  log.method = req.method;
  log.path = path;
  log.queryPairs = static_cast<int>(api::ParseQuery(TargetQuery(req.target)).size());
  log.bearer = req.has_header("Authorization");
  // A missing or malformed header leaves the field of the log entry unset instead of failing the
  // request.
  if (auto s = ParseInt(req.get_header_value("X-Sequence"))) log.sequence = s;
  if (auto a = ParseInt(req.get_header_value("X-Attempt"))) log.attempt = static_cast<int>(*a);
  log.body = req.body.substr(0, SEEN_BODY_BYTES);

  auto drop = [&] {
    // Headers go out, the promised body never does: the client sees a broken connection.
    res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
    // Zero is no HTTP status, so a reader of the log can tell a dropped answer from a sent one.
    log.status = 0;
    Remember(log);
  };

  auto fault = faults.Take(path);
  // The delay runs before any lock is taken, and the call then proceeds as usual.
  if (fault && fault->kind == Fault::Kind::Delay)
    std::this_thread::sleep_for(std::chrono::duration<double>(fault->delaySeconds));
  if (fault && fault->kind == Fault::Kind::DropBeforeCall) return drop();
  Answer answer;
  if (fault && fault->kind == Fault::Kind::HttpStatus) {
    answer = Plain(fault->code, "injected failure");
  } else if (fault && fault->kind == Fault::Kind::Refusal) {
    answer.body = "{}";
    answer.xStatus = fault->status;
    // Only a custom_error carries the fault's code, as text in x-detailedreason. The HTTP status
    // stays 200, since a refusal is told by x-status.
    if (fault->status == "custom_error") answer.reason = std::to_string(fault->code);
    answer.info = fault->info;
  } else if (IdentityService::IsSessionCall(path)) {
    // The identity service's own calls: not the game's, so neither signed nor sequenced.
    std::lock_guard lock(callMutex);
    try {
      // A refresh deletes one session and adds another. In one transaction a storage failure
      // between the two leaves the old session in place.
      AccountStore::Transaction t(*store);
      auto a = identity->SessionCall(path, req.body, req.get_header_value("Authorization"), clock.Now());
      t.Commit();
      // Status and body are enough: SessionCall answers in JSON and never redirects, and the
      // sending code below sets the content type.
      answer.status = a.status;
      answer.body = a.body;
    } catch (const StoreError&) {
      answer = Plain(500, "storage failure");
    }
    log.body.clear();  // it holds tokens
  } else if (IsAnalyticsSink(path)) {
    // Analytics carry no signature or session: the sink takes what it is sent.
    answer.body = "{}";
    // Only paths under the SDK prefix are parsed and recorded, and a batch that does not read gets
    // 400. The other sinks are answered with an empty object whatever their body holds.
    if (path.starts_with(SDK_PREFIX)) {
      std::string why;
      auto records = ReadSdkBatch(std::string_view(path).substr(SDK_PREFIX.size()), req.body, options.maxBodyBytes, &why);
      if (records) RememberSdk(std::move(*records));
      else answer = Plain(400, why);
    }
    auto query = TargetQuery(req.target);
    if (query.starts_with('?')) query.remove_prefix(1);
    log.query = std::string(query.substr(0, SEEN_BODY_BYTES));
  } else {
    answer = Dispatch(req, path, log);
    // The game's API calls carry their session in a header, so their queries hold no secret.
    if (path.starts_with("v1/api/")) log.query = std::string(TargetQuery(req.target).substr(0, SEEN_BODY_BYTES));
  }
  // The call has run and its changes are committed, only its answer is lost. For a state-changing
  // game call that succeeded, a retry with the same sequence number and content gets the stored
  // answer from Call.
  if (fault && fault->kind == Fault::Kind::DropAfterCall) return drop();

  res.status = answer.status;
  // Empty texts send no header, so a plain success goes out without x-status.
  if (!answer.xStatus.empty()) res.set_header("x-status", answer.xStatus);
  if (!answer.reason.empty()) res.set_header("x-detailedreason", answer.reason);
  if (!answer.info.empty()) res.set_header("x-detailedinfo", answer.info);
  res.set_content(answer.body, "application/json");
  log.status = answer.status;
  log.xStatus = answer.xStatus;
  // Logged before the handler returns and the response goes out, so a test that has its answer
  // also finds the call in Seen().
  Remember(log);
}

Answer LocalServer::Impl::Dispatch(const httplib::Request& req, std::string_view path, SeenRequest& log) {
  if (req.body.size() > options.maxBodyBytes) return Plain(400, "the body is too large");
  // The signature is checked over the body as received, so this must come before parsing.
  if (!api::VerifySignature(key, req.method, req.target, req.body,
                            req.get_header_value(std::string(api::SIGNATURE_HEADER))))
    return Plain(400, "bad signature");
  Json body;
  // An empty body leaves the value null, which Signup refuses as missing. Otherwise objects and
  // arrays pass, while a bare number or text is refused.
  if (!req.body.empty()) {
    std::string parseError;
    auto parsed = Json::Parse(req.body, &parseError, JsonLimits{.maxDepth = 32, .maxBytes = options.maxBodyBytes});
    if (!parsed || !(parsed->IsObject() || parsed->IsArray())) return Plain(400, "the body is not a JSON object");
    body = std::move(*parsed);
  }

  // Taken only after the size, signature and JSON checks, so requests refused there do not wait.
  // Signup, Login and Call rely on it being held and do not lock themselves.
  std::lock_guard lock(callMutex);
  try {
    // Sign-up and login come before the session check, because a client has no session until they
    // have answered.
    if (path == api::endpoint::SIGNUP) return Signup(body);
    if (path == api::endpoint::LOGIN) return Login(TargetQuery(req.target));

    auto auth = req.get_header_value("Authorization");
    constexpr std::string_view BEARER = "Bearer ";
    // The length test also refuses a header that ends right after "Bearer ", so the token looked
    // up below is never empty.
    if (auth.size() <= BEARER.size() || auth.compare(0, BEARER.size(), BEARER) != 0) return Plain(401, "no session");
    auto player = store->PlayerForSession(TokenHash(std::string_view(auth).substr(BEARER.size())), clock.Now());
    if (!player) return Plain(401, "no session");
    auto sequence = ParseInt(req.get_header_value("X-Sequence"));
    if (!sequence) return Plain(400, "no sequence number");
    const CallRoute* route = FindRoute(path);
    // Both cases are 404; the text tells a call the API knows but no route serves from a path it
    // does not know.
    if (!route) return Plain(404, api::FindCall(path) ? "this call is not served here" : "no such call");
    return Call(*route, *player, *sequence, req, body, log.replayed);
  } catch (const StoreError&) {
    return Plain(500, "storage failure");
  }
}

// The device token leaves the server only in this answer, as CreatePlayer gives the store its
// hash. Sign-up has no sequence number, so a repeated request creates another player.
Answer LocalServer::Impl::Signup(const Json& body) {
  std::string error;
  auto request = body.IsNull() ? std::nullopt : json::FromTree<request::Signup>(body, true, &error);
  if (!request) return Plain(400, "sign-up needs a metadata text");
  std::string token = NewToken();
  AccountStore::Transaction t(*store);
  CreatePlayer(options.signUpKind, token);
  t.Commit();
  answer::Signup answer{token};
  return {200, {}, {}, {}, json::ToJson(answer)};
}

// Finds the player behind a device token, settles a link with an identity account if one was
// presented, and opens a session. Each early return leaves the transaction uncommitted, so a
// refused login changes nothing.
Answer LocalServer::Impl::Login(std::string_view query) {
  auto pairs = api::ParseQuery(query);
  auto request = api::FromQuery<request::Login>(query);
  // clientVersion and clientPlatform only have to be present; their values are not read here.
  if (!request || request->deviceLinkToken.empty() || !pairs.contains("clientVersion") ||
      !pairs.contains("clientPlatform"))
    return Plain(400, "login needs deviceLinkToken, clientVersion and clientPlatform");
  AccountStore::Transaction t(*store);
  auto player = store->PlayerForDevice(TokenHash(request->deviceLinkToken));
  if (!player) return Plain(401, "unknown device");
  int64_t now = clock.Now();
  bool requiresRefresh = false;
  if (!request->idrunToken.empty()) {
    // A signed-in identity account: linked with this game account, or, when it already is with
    // another, this device now plays that one.
    auto uid = identity->VerifiedUid(request->idrunToken, now);
    if (!uid) return Plain(401, "the identity token is not valid");
    auto linked = store->PlayerForIdrun(*uid);
    if (!linked) {
      // A game account already linked elsewhere is not linked anew: the login ends in 403 before
      // anything is written.
      if (auto old = store->IdrunForPlayer(*player); old && *old != *uid)
        return Plain(403, "this game account is linked with another identity account");
      store->LinkIdrun(*uid, *player);
    } else if (*linked != *player) {
      store->MoveDevice(TokenHash(request->deviceLinkToken), *linked);
      // Session and sequence number below are now the other player's. A device of player 5 that
      // presents an identity linked with player 9 continues as 9, and requiresRefresh goes out as
      // true.
      player = linked;
      requiresRefresh = true;
    }
  }
  std::string session = NewToken();
  store->AddSession(TokenHash(session), *player, now + options.sessionSeconds);
  // The number the client should use next: after a last sequence of 41 it is told 42. A number
  // already used would meet a stored answer in Call.
  int64_t sequence = store->LastSequence(*player) + 1;
  t.Commit();

  auto asset = [&](const Download& d) { return AssetUrl{BaseUrl() + "content/" + d.name, d.identifier, d.checksum}; };
  answer::Login answer;
  answer.sessionToken = session;
  answer.sequenceNumber = static_cast<int32_t>(sequence);
  answer.requiresRefresh = requiresRefresh;
  answer.assets = asset(content->StaticData());
  for (auto* d : content->Texts()) answer.localizations.push_back(asset(*d));
  return {200, {}, {}, {}, json::ToJson(answer)};
}

// Runs one game call at most once per player and sequence number. A repeat of a stored request
// gets its first answer back without running the rule; a new one runs it, and state and answer are
// saved together.
Answer LocalServer::Impl::Call(const CallRoute& route, int64_t player, int64_t sequence, const httplib::Request& req,
                               const Json& body, bool& replayed) {
  // Target and body together identify the request. A request target cannot contain a line break,
  // so the separator keeps the two parts from running into each other.
  std::string fingerprint = api::Sha256Hex(req.target + "\n" + req.body);
  AccountStore::Transaction t(*store);
  if (auto stored = store->Answer(player, sequence)) {
    // The same number with other content is a client error, not a retry; replaying would hand the
    // client the answer to a different request.
    if (stored->fingerprint != fingerprint) return Plain(400, "sequence number already used by another request");
    replayed = true;
    return FromStored(*stored);
  }
  auto identityText = store->Document(player, "identity");
  auto notesText = store->Document(player, "notes");
  // This local hides the identity service, the member of the same name, for the rest of the
  // method.
  auto identity = identityText ? json::Parse<PlayerIdentity>(*identityText, false) : std::nullopt;
  // Missing notes start out empty, but notes that are there and do not parse end in the 500 below,
  // so they are not overwritten with empty ones. A missing identity is an error in any case.
  auto notes = notesText ? json::Parse<PlayerNotes>(*notesText, false) : PlayerNotes{};
  if (!identity || !notes) return Plain(500, "the player's state is unreadable");

  CallContext call{content->Data(), clock.Now(), TargetQuery(req.target), body, *identity, *notes, *store,
                   player,          BaseUrl(),           stockGhosts.get(), &random, &content->Events(),
                   &content->Messages(), samplePlayers.get(), content->Store()};
  CallAnswer result = route.rule(call);
  Answer answer;
  answer.status = result.httpStatus;
  answer.xStatus = result.status;
  answer.reason = result.reason;
  answer.info = result.info;
  answer.body = result.body.Dump();
  if (result.httpStatus != 200) return answer;  // rolled back: a failed call changes nothing
  // Leaves without a commit: a read-only call stores no answer, so a repeat is worked out afresh
  // instead of being replayed.
  if (!route.changesState) return answer;
  // A refusal with status 200 does not save the two documents, yet its answer is stored below and
  // replayed like a success. The player is looked up again because nothing may be saved under one
  // that is gone after the rule.
  if (result.status.empty() && store->PlayerId(player)) {
    store->SaveDocument(player, "identity", json::ToJson(*identity));
    store->SaveDocument(player, "notes", json::ToJson(*notes));
  }
  // Saved in the same transaction as the state. If the two were committed apart, a failure between
  // them could leave a change without its answer, and a retry would apply it twice.
  if (store->PlayerId(player)) store->SaveAnswer(player, sequence, {fingerprint, HeadersJson(answer), answer.body});
  t.Commit();
  return answer;
}

// Opens no transaction of its own: Signup and CreateAccount do so, hold callMutex and commit. That
// way a failure midway leaves no player without a device or documents.
int64_t LocalServer::Impl::CreatePlayer(AccountKind kind, const std::string& deviceToken) {
  int64_t now = clock.Now();
  // The two ids are cut from separate tokens, so the public one is not a piece of the other.
  std::string playerId = NewToken().substr(0, 24);
  std::string publicId = NewToken().substr(0, 12);
  int64_t row = store->CreatePlayer(playerId, publicId, now);
  store->AddDevice(TokenHash(deviceToken), row, now);
  PlayerIdentity identity = NewPlayer(content->Data(), playerId, publicId, now);
  PlayerNotes notes;
  // Works on the fresh player in memory, so it must come before the two saves.
  if (kind == AccountKind::Veteran) MakeVeteran(identity, notes, content->Data(), now);
  store->SaveDocument(row, "identity", json::ToJson(identity));
  store->SaveDocument(row, "notes", json::ToJson(notes));
  return row;
}

// Start calls this before any thread of the new server runs, which is why it takes no lock.
bool LocalServer::Impl::SeedSamplePlayers(std::string* error) {
  const auto& data = content->Data();
  try {
    AccountStore::Transaction t(*store);
    samplePlayers->Seed(*store, data, clock.Now());
    t.Commit();
  } catch (const StoreError& e) {
    if (error) *error = std::string("cannot write the sample players: ") + e.what();
    return false;
  }
  const auto& players = samplePlayers->Players();
  // Without this return the remainder below would divide by zero.
  if (players.empty()) return true;
  for (size_t i = 0; i < stockGhosts->Count(); ++i) {
    // Ghosts go round the players in turn: with three players, ghosts 0 to 4 get players 0, 1, 2,
    // 0 and 1.
    auto driver = samplePlayers->Identity(players[i % players.size()], data, clock.Now());
    // A ghost that cannot be dressed keeps its recorded file. Get cannot return null here, as i
    // stays below Count().
    if (auto dressed = SamplePlayers::DressGhost(stockGhosts->Get(i)->data, driver, data))
      stockGhosts->Redress(i, std::move(*dressed));
  }
  return true;
}

// An idle Impl exists from the start, so the accessors need no null check for it before Start.
LocalServer::LocalServer() : impl(std::make_unique<Impl>()) {}

// Destroying a std::thread that is still joinable ends the program, so the listener must be joined
// first.
LocalServer::~LocalServer() { Stop(); }

// Stops a running server and then builds the new one apart from impl. Each failing step returns
// early and drops the unfinished server, so impl is replaced only by one that is complete.
bool LocalServer::Start(ServerOptions options, std::string* error) {
  if (Running()) Stop();
  if (!ResolveOptions(options, error)) return false;
  auto fresh = std::make_unique<Impl>();
  fresh->options = options;
  // A seed other than 0 makes the random draws repeatable. With 0, two device values fill the
  // upper and the lower half of a 64-bit seed.
  fresh->random.Seed(options.randomSeed != 0 ? options.randomSeed : (uint64_t{std::random_device{}()} << 32) ^
                                                                          std::random_device{}());
  auto key = api::SigningKey::FromHex(options.signingKeyHex);
  if (!key) {
    if (error) *error = "the signing key must be 128 hexadecimal digits";
    return false;
  }
  fresh->key = *key;
  // The order matters: the sample players need the static data, and seeding them needs the store
  // and the stock ghosts.
  fresh->content = Content::Load(options.staticDataFile, options.textsFolder, error);
  if (!fresh->content) return false;
  fresh->stockGhosts = StockGhosts::Load(options.contentDir / "ghosts", error);
  if (!fresh->stockGhosts) return false;
  fresh->store = AccountStore::Open(options.dataDir / "accounts.sqlite", error);
  if (!fresh->store) return false;
  fresh->samplePlayers = SamplePlayers::Load(options.staticDataFile.parent_path(), fresh->content->Data(), error);
  if (!fresh->samplePlayers) return false;
  if (!fresh->SeedSamplePlayers(error)) return false;
  // The identity key is derived from the signing key, so id tokens still verify after a restart
  // with the same signing key, yet requests and tokens are not signed with the same key.
  fresh->identity = std::make_unique<IdentityService>(
      *fresh->store, crypto::HmacSha256(fresh->key.Bytes(), AsBytes("identity tokens")), "dravik-local");
  fresh->Routes();
  // Binding happens here, not on the listener thread, so a port in use can still be reported to
  // the caller. Both ways give -1 on failure, which the one test below catches.
  int port = options.port == 0 ? fresh->http.bind_to_any_port(options.host)
                               : (fresh->http.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port <= 0) {
    if (error) *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  fresh->port = port;
  if (options.rooms) {
    // The callback must hold the Impl itself, as fresh is empty once it has been moved into impl.
    Impl* self = fresh.get();
    fresh->rooms = std::make_unique<rooms::RoomRelay>(
        [self](std::string_view token) { return self->SignedIn(token); },
        self->roomClock, Random(std::random_device{}()));
    rooms::RelayOptions relay;
    relay.host = options.host;
    relay.port = static_cast<uint16_t>(options.roomPort);
    relay.faults = options.roomFaults;
    if (!fresh->rooms->Open(relay, error)) {
      if (error) *error = "the room service: " + *error;
      return false;
    }
    fresh->rooms->Start();
  }
  impl = std::move(fresh);
  // Captures the address of the HTTP server, so the thread never reads impl, which belongs to the
  // calling thread.
  impl->thread = std::thread([server = &impl->http] { server->listen_after_bind(); });
  // A stop that comes before the listener runs would be lost, and the join would wait for ever.
  for (int i = 0; i < 5000 && !impl->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// A joinable thread is the sign of a running server, so a second Stop returns at once. The
// listener has to be told to stop before the join, which would otherwise not end. The Impl stays,
// so the logs can still be read afterwards.
void LocalServer::Stop() {
  if (!impl->thread.joinable()) return;
  impl->http.stop();
  impl->thread.join();
  if (impl->rooms) impl->rooms->Stop();
}

bool LocalServer::Running() const { return impl->thread.joinable(); }
int LocalServer::Port() const { return impl->port; }
std::string LocalServer::BaseUrl() const { return impl->BaseUrl(); }
// 0 means that the room service is not open.
int LocalServer::RoomPort() const { return impl->rooms ? impl->rooms->Port() : 0; }

// Before a successful Start there is no store, and the left side keeps SignedIn from using a null
// pointer.
bool LocalServer::IsSignedIn(std::string_view sessionToken) { return impl->store && impl->SignedIn(sessionToken); }

// Returns the plain device token that Login expects as deviceLinkToken, or empty text when no
// account was made. Takes callMutex itself, so it may run beside live requests.
std::string LocalServer::CreateAccount(AccountKind kind) {
  std::lock_guard lock(impl->callMutex);
  // A server that did not start has no store to write to.
  if (!impl->store) return {};
  try {
    std::string token = NewToken();
    AccountStore::Transaction t(*impl->store);
    impl->CreatePlayer(kind, token);
    t.Commit();
    return token;
  } catch (const StoreError&) {
    // A full or failing disk: no account, and the rolled-back transaction leaves the store as it was.
    return {};
  }
}

// The clock and the fault plan belong to the current Impl. A successful Start replaces it, so
// references taken earlier must be fetched again and faults planned earlier are gone.
ServerClock& LocalServer::Clock() { return impl->clock; }
FaultPlan& LocalServer::Faults() { return impl->faults; }

std::vector<SeenRequest> LocalServer::Seen() const {
  std::lock_guard lock(impl->seenMutex);
  // A copy made under the lock, so the caller can walk it while requests keep coming in.
  return {impl->seen.begin(), impl->seen.end()};
}

std::vector<SdkRecord> LocalServer::SdkRecords() const {
  std::lock_guard lock(impl->seenMutex);
  return {impl->sdkRecords.begin(), impl->sdkRecords.end()};
}

void LocalServer::ClearSeen() {
  std::lock_guard lock(impl->seenMutex);
  impl->seen.clear();
  impl->sdkRecords.clear();
}

}  // namespace dravik::server
