// A local server on a fresh data folder with the test static data, and a small signing client that
// speaks to it as the game does: sign-up, login, then token calls with rising sequence numbers.
#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/api/signing.h"
#include "engine/io/json.h"
#include "server/core/request_checks.h"
#include "server/local_server.h"

namespace dravik::server::testing {

// Key bytes 00..3f.
inline std::string TestKeyHex() {
  std::string hex;
  for (int i = 0; i < 64; ++i) hex += fmt::format("{:02x}", i);
  return hex;
}

inline std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("dravik_server_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline ServerOptions TestOptions(const std::filesystem::path& dataDir) {
  ServerOptions o;
  o.dataDir = dataDir;
  o.signingKeyHex = TestKeyHex();
  o.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "tests/data/fixtures/static_data.json";
  o.textsFolder = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/texts";
  return o;
}

// The same on the game's sample data: two offered first cars, several initial clothing sets.
inline ServerOptions SampleGameOptions(const std::filesystem::path& dataDir) {
  ServerOptions o = TestOptions(dataDir);
  o.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json";
  return o;
}

struct Reply {
  int status = 0;                                   // 0: no answer (connection failed)
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;
  Json json;

  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// A player's client: keeps its device token, session and sequence counter.
class Player {
 public:
  explicit Player(int port) : port(port), key(*api::SigningKey::FromHex(TestKeyHex())) {}

  // The client's signature of a POST to a target ("/v1/api/..."), or of a GET of a server path,
  // which signs the whole absolute address.
  std::string Signature(const std::string& target, const std::string& body) const {
    return api::Sign(key, api::SigningText("POST", target.substr(1), body));
  }
  std::string UrlSignature(const std::string& path) const {
    return api::Sign(key, api::SigningText("GET", "http://127.0.0.1:" + std::to_string(port) + path, ""));
  }

  Reply Send(const std::string& target, const std::string& body = {}, bool token = true,
             std::optional<int64_t> sequence = std::nullopt, const std::string& signature = {});
  // A GET of a path on the server ("/content/x.json"), signed as the client does unless a signature
  // is given; the status and the body.
  Reply Get(const std::string& path, const std::optional<std::string>& signature = std::nullopt);
  // A POST with exactly these headers.
  Reply PostRaw(const std::string& target, const std::multimap<std::string, std::string>& headers,
                const std::string& body);

  bool SignUp() {
    auto r = Send("/v1/signup", R"({"metadata":""})", false);
    auto* token = r.json.Find("deviceLinkToken");
    if (r.status != 200 || !token || !token->GetString()) return false;
    deviceToken = *token->GetString();
    return true;
  }
  Reply LogIn() {
    auto r = Send("/v1/login?deviceLinkToken=" + deviceToken + "&clientVersion=1.0&clientPlatform=Android", {}, false);
    if (r.status == 200) {
      session = *r.json.Find("sessionToken")->GetString();
      nextSequence = *r.json.Find("sequenceNumber")->GetInt();
    }
    return r;
  }
  Json State() { return Send("/v1/api/player/get").json; }
  int64_t Resource(const std::string& id) {
    auto state = State();
    if (auto* inv = state.Find("inventory"); inv && inv->Items())
      for (auto& r : *inv->Items())
        if (*r.Find("id")->GetString() == id) return std::stoll(*r.Find("value")->GetString());
    return 0;
  }

  int port;
  api::SigningKey key;
  std::string deviceToken;
  std::string session;
  int64_t nextSequence = 0;
};

}  // namespace dravik::server::testing
