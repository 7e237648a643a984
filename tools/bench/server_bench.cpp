// The local server: median answer time of reading the player's state and of submitting a race
// result (one durable transaction), each over a loopback connection as the game sends them.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data/api/signing.h"
#include "engine/io/json.h"
#include "server/local_server.h"
#include "tools/bench/bench.h"

namespace dravik::bench {
namespace {

constexpr int REPETITIONS = 200;

// A client that keeps one session's state: the session token and the running sequence number go
// out with each request sent with a token.
class BenchClient {
 public:
  BenchClient(int port, api::SigningKey key) : http("127.0.0.1", port), key(std::move(key)) {
    // Reusing the connection keeps TCP set-up out of later samples, and without Nagle's algorithm
    // small writes are not held back.
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
  }

  // The signature covers the target without its first character, so a target must start with a
  // slash, and the exact body sent. With a token, the sequence number moves on even if the request
  // fails. No answer, or a status other than 200, gives nullopt.
  std::optional<Json> Send(const std::string& target, const std::string& body = {}, bool token = true) {
    httplib::Headers headers{{"Validation", api::Sign(key, api::SigningText("POST", target.substr(1), body))}};
    if (token) {
      headers.emplace("Authorization", "Bearer " + session);
      headers.emplace("X-Sequence", std::to_string(sequence++));
    }
    auto r = http.Post(target, headers, body, body.empty() ? "" : "application/json");
    if (!r || r->status != 200) return std::nullopt;
    return Json::Parse(r->body);
  }

  httplib::Client http;
  api::SigningKey key;
  std::string session;
  int64_t sequence = 0;
};

// Takes its own copy to sort. For an even count it picks the upper of the two middle samples: of
// 200, the 101st smallest.
double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Run(Recorder& r) {
  // The process id keeps runs going on at the same time in separate folders.
  auto folder = std::filesystem::temp_directory_path() / ("dravik_server_bench_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  server::ServerOptions options;
  options.dataDir = folder;
  // Server and client share this key, so the client's signatures match what the server expects.
  auto key = api::SigningKey::Random();
  options.signingKeyHex = key.Hex();
  options.staticDataFile = std::filesystem::path(DRAVIK_SOURCE_DIR) / "tests/data/fixtures/static_data.json";
  options.textsFolder = std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/texts";
  server::LocalServer local;
  std::string error;
  if (!local.Start(options, &error)) {
    // On failure the reason goes where the unit normally stands.
    r.Figure("server.failed", 1, error);
    return;
  }
  BenchClient client(local.Port(), key);
  auto token = local.CreateAccount(server::AccountKind::Veteran);
  // Sent without a token, since the session and sequence number come from this answer.
  auto login = client.Send("/v1/login?deviceLinkToken=" + token + "&clientVersion=1&clientPlatform=Android", {}, false);
  if (!login) {
    r.Figure("server.failed", 1, "login");
    return;
  }
  const auto* session = login->Find("sessionToken");
  const auto* sequence = login->Find("sequenceNumber");
  auto sessionText = session ? session->GetString() : nullptr;
  auto sequenceNumber = sequence ? sequence->GetInt() : std::nullopt;
  if (!sessionText || !sequenceNumber) {
    r.Figure("server.failed", 1, "login answer");
    return;
  }
  client.session = *sessionText;
  // Numbering continues from the login: if it answers 7, the first round sends 7, 8 and 9 for get,
  // start and submit.
  client.sequence = *sequenceNumber;

  std::vector<double> gets, submits;
  const std::string submit =
      R"({"trackId":"TRACK_QUARRY","gameMode":"PVP","playerData":{"racePosition":1,"raceTime":60000}})";
  for (int i = 0; i < REPETITIONS; ++i) {
    gets.push_back(TimeMs([&] { client.Send("/v1/api/player/get"); }));
    local.Clock().Advance(3600);  // the tank refills between races
    // Left untimed, so the submit samples hold only the submission.
    client.Send("/v1/api/race/start?carId=DRAVIK_BASIC&trackId=TRACK_QUARRY&gameMode=PVP");
    submits.push_back(TimeMs([&] { client.Send("/v1/api/race/submit", submit); }));
  }
  r.Figure("server.player_get.median", MedianMs(gets), "ms");
  r.Figure("server.race_submit.median", MedianMs(submits), "ms");
  local.Stop();
  std::filesystem::remove_all(folder);
}

const Registration REGISTRATION("server", Run);

}  // namespace
}  // namespace dravik::bench
