// Real exchanges over loopback with a small server in the test.
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/object.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// The plain and the TLS server share these routes. The slow route keeps a reference to the flag,
// so the flag must outlive the handlers.
void Routes(httplib::Server& server, std::atomic<bool>& stopping) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Answer", "42");
    res.set_content("hi", "text/plain");
  });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such thing", "text/plain");
  });
  server.Get("/slow", [&stopping](const httplib::Request&, httplib::Response& res) {
    // Answers after about 3 seconds, far beyond the 0.2 second timeout in the test, but looks at
    // the flag every 10 ms so that shutting down does not wait for the full time.
    for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
    std::string body(3 << 20, 'a');
    // Marks the start of each 4096-byte block with a changing letter, so a lost or shifted block
    // can be noticed.
    for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + (i / 4096) % 26);
    res.set_content(body, "application/octet-stream");
  });
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    std::string type = req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "<none>";
    res.set_header("X-Method", req.method);
    res.set_header("X-Content-Type", type);
    res.set_header("X-Custom", req.get_header_value("X-Custom"));
    res.set_content(req.body, "application/octet-stream");
  };
  server.Post("/echo", echo);
  server.Put("/echo", echo);
  server.Delete("/echo", echo);
}

// A server on a free loopback port, run on its own thread.
template <class S>
class Served {
 public:
  // Passes its arguments on to the server: none for the plain one, the certificate and key paths
  // for the TLS one.
  template <class... A>
  explicit Served(A&&... args) : server(std::forward<A>(args)...) {
    Routes(server, stopping);
    // Binding before the thread starts means that the port is known as soon as the constructor
    // returns.
    port = server.bind_to_any_port("127.0.0.1");
    // The wait that follows keeps a request, or the destructor's stop, from arriving before the
    // server is listening.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Served() {
    // The order matters: the flag releases a handler that is still in the slow route, stop ends
    // the listening loop, and join waits for the thread, which must not be destroyed while
    // joinable.
    stopping = true;
    server.stop();
    thread.join();
  }
  std::string Url(std::string_view scheme, std::string_view path) const {
    return fmt::format("{}://127.0.0.1:{}{}", scheme, port, path);
  }

  S server;
  // Written by the test's thread and read by the server's handlers, hence atomic.
  std::atomic<bool> stopping = false;
  int port = 0;
  std::thread thread;
};

// Drives the system until the exchange is done or the time is up, so a lost reply gives false
// instead of a hang. An exchange can be done before its callback has run, and the last Poll
// delivers such a callback.
bool PollUntil(HttpSystem& http, const HttpExchange& exchange, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!exchange.IsDone() && std::chrono::steady_clock::now() < end) http.Poll(0.02);
  http.Poll();
  return exchange.IsDone();
}

class HttpTest : public testing::WorldTest {
 protected:
  // Declared before the client, so the server is still running when the client is destroyed.
  Served<httplib::Server> plain;
  HttpSystem http;
};

TEST_F(HttpTest, ExchangesRunSideBySideAndDeliverInThePoll) {
  std::vector<std::string> heard;
  auto a = http.Send({.url = plain.Url("http", "/hello")}, [&](const HttpResponse& r) { heard.push_back(r.body); });
  auto b = http.Send({.url = plain.Url("http", "/missing")},
                     [&](const HttpResponse& r) { heard.push_back(std::to_string(r.status)); });
  EXPECT_TRUE(heard.empty()) << "never inside Send";
  EXPECT_EQ(http.InFlight(), 2u);
  ASSERT_TRUE(PollUntil(http, a));
  ASSERT_TRUE(PollUntil(http, b));
  // The two replies may arrive in either order, so their number is checked and not their sequence.
  EXPECT_EQ(heard.size(), 2u);

  const auto& ok = a.Response();
  EXPECT_TRUE(ok.Ok()) << ok.error;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hi");
  // Header names are matched without regard to case: the server sent "X-Answer".
  EXPECT_EQ(ok.Header("x-answer"), "42");
  EXPECT_EQ(ok.Header("Content-Type"), "text/plain");
  EXPECT_FALSE(ok.Header("X-Nothing"));

  const auto& missing = b.Response();
  // A 404 is a complete exchange that still counts as a failure, with its status and body
  // available.
  EXPECT_EQ(missing.failure, HttpFailure::Protocol);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "no such thing") << "the body of an error is kept";
}

TEST_F(HttpTest, MethodsBodiesAndHeadersReachTheServer) {
  auto emptyPost = http.Send({.method = HttpMethod::Post, .url = plain.Url("http", "/echo")});
  auto json = http.Send({.method = HttpMethod::Put,
                         .url = plain.Url("http", "/echo"),
                         .headers = {{"Content-Type", "application/json"}, {"X-Custom", "v=1"}},
                         .body = R"({"a":1})"});
  std::string big(1 << 20, '\0');
  // Since 7 is odd, the low byte of i * 7 runs through all 256 values in every 256 bytes,
  // including zero and the line ends that text handling could change.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  auto binary = http.Send({.method = HttpMethod::Post, .url = plain.Url("http", "/echo"), .body = big});
  auto del = http.Send({.method = HttpMethod::Delete, .url = plain.Url("http", "/echo")});
  for (auto* e : {&emptyPost, &json, &binary, &del}) ASSERT_TRUE(PollUntil(http, *e));

  EXPECT_EQ(emptyPost.Response().Header("X-Content-Type"), "<none>") << "no default content type";
  EXPECT_EQ(emptyPost.Response().Header("X-Method"), "POST");
  EXPECT_EQ(json.Response().Header("X-Method"), "PUT");
  EXPECT_EQ(json.Response().Header("X-Content-Type"), "application/json");
  EXPECT_EQ(json.Response().Header("X-Custom"), "v=1");
  EXPECT_EQ(json.Response().body, R"({"a":1})");
  EXPECT_EQ(binary.Response().body, big) << "a megabyte of binary, byte for byte";
  EXPECT_EQ(del.Response().Header("X-Method"), "DELETE");
}

TEST_F(HttpTest, LargeDownloadsAndTheirLimit) {
  auto whole = http.Send({.url = plain.Url("http", "/large")});
  // The cap is 1 MiB and the body 3 MiB, so this exchange must fail while the same download
  // without a cap succeeds.
  auto capped = http.Send({.url = plain.Url("http", "/large"), .maxResponseBytes = 1 << 20});
  ASSERT_TRUE(PollUntil(http, whole));
  ASSERT_TRUE(PollUntil(http, capped));
  EXPECT_TRUE(whole.Response().Ok()) << whole.Response().error;
  EXPECT_EQ(whole.Response().body.size(), 3u << 20);
  // Index 20480 starts block 5, and 'a' + 5 is 'f'.
  EXPECT_EQ(whole.Response().body[4096 * 5], 'f');
  EXPECT_EQ(capped.Response().failure, HttpFailure::DataProcessing);
}

TEST_F(HttpTest, TimeoutAbortAndUnreachableAreConnectionFailures) {
  auto slow = http.Send({.url = plain.Url("http", "/slow"), .timeoutSeconds = 0.2});
  int abortedCalls = 0;
  auto aborted = http.Send({.url = plain.Url("http", "/slow")}, [&](const HttpResponse& r) {
    ++abortedCalls;
    EXPECT_TRUE(r.aborted);
  });
  // The slow route needs seconds to answer, so the request is still open when it is aborted.
  http.Poll();
  aborted.Abort();
  EXPECT_TRUE(aborted.IsDone());
  EXPECT_EQ(abortedCalls, 0) << "delivered in the poll, not inside Abort";
  http.Poll();
  EXPECT_EQ(abortedCalls, 1);
  EXPECT_EQ(aborted.Response().failure, HttpFailure::Connection);
  aborted.Abort();  // harmless once done

  // A port that nobody listens on.
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which lets the system choose a free one. getsockname
  // then reads the chosen port, and closing the socket leaves it without a listener.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << "a free port to refuse";
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  close(sock);
  auto refused = http.Send({.url = fmt::format("http://127.0.0.1:{}/", ntohs(addr.sin_port))});

  auto ftp = http.Send({.url = "ftp://127.0.0.1/file"});
  auto file = http.Send({.url = "file:///etc/passwd"});
  EXPECT_TRUE(ftp.IsDone()) << "other schemes fail at once";
  EXPECT_TRUE(file.IsDone());

  // The aborted exchange and the two with other schemes are already done, so these two are the
  // ones left to wait for.
  for (auto* e : {&slow, &refused}) ASSERT_TRUE(PollUntil(http, *e));
  EXPECT_EQ(slow.Response().failure, HttpFailure::Connection);
  // No response arrived, so there is no status. A timeout also differs from an abort, as the next
  // check shows.
  EXPECT_EQ(slow.Response().status, 0);
  EXPECT_FALSE(slow.Response().aborted);
  EXPECT_EQ(refused.Response().failure, HttpFailure::Connection);
  EXPECT_EQ(ftp.Response().failure, HttpFailure::Connection);
  EXPECT_EQ(file.Response().failure, HttpFailure::Connection);
  // Only the requests that could never be sent are unusable; a timeout or a refusal may pass later.
  EXPECT_TRUE(ftp.Response().unusable);
  EXPECT_FALSE(slow.Response().unusable);
  EXPECT_FALSE(refused.Response().unusable);
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpTest, AQueryValueWithSpacesIsUnusableUntilEncoded) {
  // Letters, digits and - . _ ~ stay as they are; other characters become one %XX for each UTF-8
  // byte, so ü gives %C3%BC.
  for (auto [text, encoded] : {std::pair{"0.1.0 - 855", "0.1.0%20-%20855"},
                               {"a&b=c", "a%26b%3Dc"},
                               {"Az09-._~", "Az09-._~"},
                               {"ü/?#", "%C3%BC%2F%3F%23"},
                               {"", ""}})
    EXPECT_EQ(UrlEncode(text), encoded) << text;
  // The spaces make the address invalid, so this counts as unusable, like the ftp address above,
  // and not as a failure that may pass later.
  auto raw = http.Send({.method = HttpMethod::Post, .url = plain.Url("http", "/echo?av=0.1.0 - 855")});
  auto escaped =
      http.Send({.method = HttpMethod::Post, .url = plain.Url("http", "/echo?av=" + UrlEncode("0.1.0 - 855"))});
  for (auto* e : {&raw, &escaped}) ASSERT_TRUE(PollUntil(http, *e));
  EXPECT_EQ(raw.Response().failure, HttpFailure::Connection);
  EXPECT_TRUE(raw.Response().unusable) << raw.Response().error;
  EXPECT_TRUE(escaped.Response().Ok()) << escaped.Response().error;
}

TEST_F(HttpTest, TheWorldPollsAndCallbacksDieWithTheirOwner) {
  // From here the world's Step polls the system, so the test does not call Poll itself.
  world.AddSystem(&http);
  auto listener = Object::Create("Listener");
  int kept = 0, dropped = 0;
  // Bind ties the callback to the listener. The request itself does not depend on it and still
  // completes.
  auto a =
      http.Send({.url = plain.Url("http", "/hello")}, Bind(listener.Get(), [&](const HttpResponse&) { ++dropped; }));
  auto b = http.Send({.url = plain.Url("http", "/hello")}, [&](const HttpResponse&) { ++kept; });
  // Replies are delivered in polls and no step has run yet, so the listener is gone before its
  // callback could be called.
  Object::Destroy(listener);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Also waits for the kept callback, because a done exchange may not have delivered yet.
  while ((!a.IsDone() || !b.IsDone() || kept == 0) && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_TRUE(a.Response().Ok());
  // The client belongs to the derived fixture and is destroyed before the world in its base, so it
  // has to be taken out first.
  world.RemoveSystem(&http);
}

// A self-signed certificate for 127.0.0.1, written to a temporary folder.
struct Certificate {
  fs::path folder, cert, key;

  // Builds a key and a certificate that signs itself, then writes both as PEM files for the server
  // to load by path.
  Certificate() {
    folder = fs::temp_directory_path() / fmt::format("dravik-http-{}", getpid());
    fs::create_directories(folder);
    cert = folder / "cert.pem";
    key = folder / "key.pem";
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // The start lies a minute in the past, so a small clock difference does not make the
    // certificate not yet valid. It lasts an hour.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, pkey);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // Clients check the host against the alternative names, and the tests connect by IP address,
    // so an IP entry is needed. CA:TRUE lets the certificate serve as its own authority.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      // X509_add_ext stores a copy, so the extension is freed here.
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // The signature covers the names, dates, key and extensions, so it has to come after all of
    // them.
    X509_sign(x, pkey, EVP_sha256());
    FILE* f = fopen(cert.c_str(), "w");
    PEM_write_X509(f, x);
    fclose(f);
    f = fopen(key.c_str(), "w");
    // No cipher is given, so the key is written unencrypted and the server needs no password.
    PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    fclose(f);
    X509_free(x);
    EVP_PKEY_free(pkey);
  }
  ~Certificate() { fs::remove_all(folder); }
};

TEST(HttpsTest, VerifiesCertificatesAndTrustsAnAddedOne) {
  // Created before the server and destroyed after it, so the files exist for as long as the server
  // runs.
  Certificate certificate;
  Served<httplib::SSLServer> secure(certificate.cert.c_str(), certificate.key.c_str());

  HttpSystem trusting({.extraCaFile = certificate.cert.string()});
  auto ok = trusting.Send({.url = secure.Url("https", "/hello")});
  ASSERT_TRUE(PollUntil(trusting, ok));
  EXPECT_TRUE(ok.Response().Ok()) << ok.Response().error;
  EXPECT_EQ(ok.Response().body, "hi");

  // Default options know nothing of the added certificate, so the same address that worked above
  // must fail during the handshake, before there is a status.
  HttpSystem strict;
  auto refused = strict.Send({.url = secure.Url("https", "/hello")});
  ASSERT_TRUE(PollUntil(strict, refused));
  EXPECT_EQ(refused.Response().failure, HttpFailure::Connection) << "an unknown self-signed certificate";
  EXPECT_EQ(refused.Response().status, 0);

  // The blocking call returns the response itself, so nothing has to be polled. It takes the same
  // option for the extra certificate.
  auto blocking = HttpBlocking({.url = secure.Url("https", "/hello")}, {.extraCaFile = certificate.cert.string()});
  EXPECT_EQ(blocking.body, "hi");
}

}  // namespace
}  // namespace dravik
