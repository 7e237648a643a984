// The client against a small scripted server on loopback: a world on a manual clock with the HTTP
// system, an open encrypted store, the connection and login managers, and recording stand-ins for
// the popups, the host and the analytics sink. Handlers decide each answer; every request is recorded.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "data/api/signing.h"
#include "data/fixture.h"
#include "engine/net/http.h"
#include "online/connection_manager.h"
#include "online/login_manager.h"
#include "online/network_hooks.h"
#include "online/scripted_server.h"
#include "online/server_api.h"
#include "support/world_fixture.h"
#include "toolbox/storage/secure_storage.h"

namespace dravik::testing {

// One recorded call of either popup method. RecordingPopups fills it by position, so the order of
// these fields must match its two lists. A test presses a button by calling first or second; a
// notice leaves second empty, and calling an empty std::function throws.
struct Popup {
  std::string title;
  std::vector<std::string> titleParams;
  std::string content;
  std::vector<std::string> contentParams;
  std::function<void()> first, second;
  std::string firstTag, secondTag;
  bool notice = false;
  bool keepOpen = false;
};

class RecordingPopups : public Component, public INetworkPopupHandler {
 public:
  void ShowConfirmationPopup(std::string titleTag, std::vector<std::string> titleParams, std::string contentTag,
                             std::vector<std::string> contentParams, std::function<void()> onFirst,
                             std::string firstTag, std::function<void()> onSecond, std::string secondTag) override {
    shown.push_back({titleTag, titleParams, contentTag, contentParams, onFirst, onSecond, firstTag, secondTag});
  }
  void ShowNotice(std::string titleTag, std::string contentTag, std::string buttonTag, std::function<void()> onButton,
                  bool keepOpen) override {
    shown.push_back({titleTag, {}, contentTag, {}, onButton, {}, buttonTag, {}, true, keepOpen});
  }
  std::vector<Popup> shown;
};

class RecordingHost : public Component, public IOnlineHost {
 public:
  bool IsBusyHeld() const override { return holds > 0; }
  // Holds are counted, so two holds and one release still leave the host busy. A release without a
  // hold stops at 0 and cannot cancel a later hold.
  void SetBusyHold(bool hold) override { holds = hold ? holds + 1 : std::max(0, holds - 1); }
  void SetNetworkInfo(std::string_view tag) override { info = tag; }
  void ReloadGame() override { reloads++; }
  void ClearUserData() override {}
  void OpenStorePage() override { storeOpened++; }
  int holds = 0, reloads = 0, storeOpened = 0;
  std::string info;
};

// Most events are flattened into one string with colons between the parts, so a test can compare a
// whole list at once. Customizations keep only their id, and first-time progress is dropped.
class RecordingSink : public Component, public INetworkEventSink {
 public:
  void NetworkError(int code, std::string_view answerType) override {
    errors.push_back(fmt::format("{}:{}", code, answerType));
  }
  void FirstSignup() override { signups++; }
  void FtueProgress(std::string_view) override {}
  void CustomizationSet(std::string_view, std::string_view id, std::string_view) override {
    customizations.emplace_back(id);
  }
  void InventoryModified(std::string_view type, int delta, std::string_view source) override {
    inventory.push_back(fmt::format("{}:{}:{}", type, delta, source));
  }
  void CustomizationGained(std::string_view carId, std::string_view id, std::string_view type) override {
    gained.push_back(fmt::format("{}:{}:{}", carId, id, type));
  }
  std::vector<std::string> errors, customizations, inventory, gained;
  int signups = 0;
};

// The manager signs with this key and the server's handler checks with it, so both have to take it
// from here.
inline api::SigningKey TestKey() { return *api::SigningKey::FromHex(std::string(128, 'a')); }

class OnlineTest : public WorldTest {
 protected:
  using Handler = std::function<void(const Recorded&, Reply&)>;

  OnlineTest() {
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process. The removal below clears what an earlier run with the same id
    // may have left.
    storeDir = std::filesystem::temp_directory_path() / fmt::format("dravik_online_{}_{}", ::getpid(), counter++);
    std::filesystem::remove_all(storeDir);
    SecureStorage::Initialize(storeDir);
    staticText = test::ReadFixture("static_data.json");
    playerText = test::ReadFixture("player_state.json");
    server = std::make_unique<ScriptedServer>([this](const Recorded& r, Reply& res) {
      Handler handler;
      {
        // The lock covers only the recording and the choice of handler. It is released before the
        // handler runs, because Script and Received take the same mutex and a handler that called
        // them would otherwise block on itself.
        std::lock_guard lock(mutex);
        // Recorded before the signature is checked, so Received also lists requests that are then
        // answered with 400.
        received.push_back(r);
        auto it = overrides.find(r.path);
        if (it != overrides.end() && !it->second.empty()) {
          // Copied, because the erase below or a later Script call would destroy the stored
          // handler. With handlers A and B the first request gets A, and the second and all later
          // ones get B.
          handler = it->second.front();
          if (it->second.size() > 1) it->second.erase(it->second.begin());
        }
      }
      // Checked as the game server checks: API calls over their target, fetches over their whole address.
      auto signature = r.Header("Validation");
      // The target begins with a slash and Url adds its own, so the first character is cut:
      // "/docs/en" becomes "docs/en" before the whole address is put together again.
      bool signedOk = r.method == "GET"
                          ? api::VerifyUrlSignature(TestKey(), "GET", Url(r.target.substr(1)), r.body, signature)
                          : api::VerifySignature(TestKey(), r.method, r.target, r.body, signature);
      if (!signedOk) {
        res.status = 400;
        return;
      }
      if (handler) return handler(r, res);
      Default(r, res);
    });
    // Must be set before StartManagers, which builds the server address from it. The login answer
    // and the signature check for fetches use it through Url as well.
    port = server->Port();
    world.AddSystem(&http);
    StartManagers();
  }

  ~OnlineTest() override {
    Object::Destroy(root);
    Step();
    // The world belongs to the base class and outlives http, which is a member here, so the system
    // has to be taken out before it is destroyed.
    world.RemoveSystem(&http);
    // The server's handler uses the mutex, the records and the scripts. These are declared after
    // the server and would be destroyed before it, so it is stopped here by hand.
    server.reset();
    SecureStorage::Shutdown();
    std::filesystem::remove_all(storeDir);
  }

  // (Re)creates the managers, as a new start of the game would.
  void StartManagers() {
    if (root) Object::Destroy(root);
    Step();
    // Only the managers and recorders are new, with their counts back at zero. The store
    // directory, the server's scripts and records, and the loaded tables carry over a restart.
    root = Object::Create("Online");
    manager = root->Add<ConnectionManager>();
    login = root->Add<LoginManager>();
    popups = root->Add<RecordingPopups>();
    host = root->Add<RecordingHost>();
    sink = root->Add<RecordingSink>();
    manager->Configure({.http = &http,
                        .serverAddress = fmt::format("http://127.0.0.1:{}/", port),
                        .signingKey = TestKey(),
                        .appVersion = "1.2.3",
                        .timeoutSeconds = 2});
    manager->SetHost(Ref<IOnlineHost>(host.Get()));
    manager->SetEventSink(Ref<INetworkEventSink>(sink.Get()));
    login->Configure({.clientVersion = "1.2.3", .clientPlatform = "Android"});
    login->SetTextTableLoader([this](const AssetUrl& url, const std::string& text) { tables[url.identifier] = text; });
  }
  // StartManagers does not do this, so a test that wants popups recorded calls it itself, and
  // again after each restart.
  void PlugPopups() { manager->SetPopupHandler(Ref<INetworkPopupHandler>(popups.Get())); }

  std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}/{}", port, path); }

  // The answers of a plain account: sign-up, login, the two documents, the player.
  void Default(const Recorded& r, Reply& res) {
    res.SetHeader("x-time", "1700000000");
    if (r.path == "/v1/signup") return res.SetContent(R"({"deviceLinkToken":"device-1"})", "application/json");
    if (r.path == "/v1/login") {
      // The checksum is taken from the text as it is at login. Change staticText before logging
      // in, or the document fetched later will not match it.
      auto doc = fmt::format(R"({{"downloadUrl":"{}","identifier":"static_data","checksum":"{}"}})", Url("docs/static"),
                             api::Sha256Hex(staticText));
      auto text = fmt::format(R"({{"downloadUrl":"{}","identifier":"en","checksum":"{}"}})", Url("docs/en"),
                              api::Sha256Hex(TEXT_TABLE));
      return res.SetContent(fmt::format(R"({{"sessionToken":"session-{}","sequenceNumber":100,"requiresRefresh":false,)"
                                        R"("assets":{},"localizations":[{}]}})",
                                        ++logins, doc, text),
                            "application/json");
    }
    if (r.path == "/docs/static") return res.SetContent(staticText, "application/json");
    if (r.path == "/docs/en") return res.SetContent(TEXT_TABLE, "text/csv");
    if (r.path == "/v1/api/player/get") return res.SetContent(playerText, "application/json");
    if (r.path == "/v1/api/player/card") return res.SetContent(R"({"playerName":"Other"})", "application/json");
    if (r.path == "/v1/api/event") return res.SetContent(R"({"events":[]})", "application/json");
    if (r.path == "/v1/api/team") return res.SetContent("{}", "application/json");
    // A path not listed above still succeeds, with an empty object. A test that needs a failure
    // has to script it.
    res.SetContent("{}", "application/json");
  }

  // Answers the next requests to a path with these handlers, in turn (the last one stays).
  void Script(const std::string& path, std::vector<Handler> handlers) {
    std::lock_guard lock(mutex);
    // Replaces whatever was left of an earlier script for the path. An empty list brings the
    // default answer back.
    overrides[path] = std::move(handlers);
  }
  std::vector<Recorded> Received() {
    std::lock_guard lock(mutex);
    return received;
  }
  std::vector<Recorded> Received(const std::string& path) {
    std::vector<Recorded> out;
    for (auto& r : Received())
      if (r.path == path) out.push_back(r);
    return out;
  }
  void ClearReceived() {
    std::lock_guard lock(mutex);
    received.clear();
  }

  // Runs frames of `frame` game seconds until done, polling the network in between.
  bool RunUntil(const std::function<bool()>& done, double frame = 0.05) {
    // The limit is real time, while the frames advance the manual game clock. An already true
    // condition returns without running a frame.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      http.Poll(0.002);
      Step(1, frame);
    }
    return true;
  }
  // Runs frames for a while of game time.
  void RunFor(double seconds, double frame = 0.05) {
    // Whole frames only, so the time is rounded up: 0.12 seconds at 0.05 a frame runs three
    // frames.
    for (double t = 0; t < seconds; t += frame) {
      http.Poll(0.002);
      Step(1, frame);
    }
  }
  // Logs in and waits for the static data.
  void LogInFully() {
    login->LogIn(Priority::Critical);
    // Waiting for the empty queue keeps leftover login requests out of what the test scripts and
    // counts next. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil(
        [&] { return login->IsLoggedIn() && login->StaticData().Initialized() && manager->QueueSize() == 0; }));
  }

  static constexpr const char* TEXT_TABLE = "KEY,en\nHELLO,Hello\n";
  static inline int counter = 0;

  std::filesystem::path storeDir;
  std::string staticText;
  std::string playerText;  // "Mira", 1500 soft currency, car DRAVIK_BASIC
  std::unique_ptr<ScriptedServer> server;
  int port = 0;
  // Guards received and overrides. The two texts are read without it, so change them before the
  // request that serves them.
  std::mutex mutex;
  std::vector<Recorded> received;
  std::map<std::string, std::vector<Handler>> overrides;
  std::atomic<int> logins = 0;
  HttpSystem http;
  Ref<Object> root;
  Ref<ConnectionManager> manager;
  Ref<LoginManager> login;
  Ref<RecordingPopups> popups;
  Ref<RecordingHost> host;
  Ref<RecordingSink> sink;
  std::map<std::string, std::string> tables;
};

// An error callback that records (code, tag).
struct ErrorLog {
  std::vector<std::pair<int, std::string>> calls;
  ErrorCallback Callback() {
    // The callback holds a pointer to this log, so the log must stay in place and outlive every
    // request it was given to.
    return ErrorCallback([this](int code, std::string tag) { calls.emplace_back(code, std::move(tag)); });
  }
};

}  // namespace dravik::testing
