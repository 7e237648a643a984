// HTTP and HTTPS exchanges for the online services. Requests run side by side without blocking the
// game; the HttpSystem advances them once a frame and delivers each result to its callback there,
// never inside Send. HTTPS verifies certificates against the system's store.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/world.h"

namespace dravik {

enum class HttpMethod { Get, Post, Put, Patch, Delete, Head };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http:// or https:// only
  HttpHeaders headers;
  std::string body;            // sent as it is; an empty body sends no Content-Type unless a header gives one
  double timeoutSeconds = 30;  // the whole exchange; 0 waits for ever
  size_t maxResponseBytes = 64u << 20;
  // Off: a redirect is the answer, its target in the "Location" header.
  bool followRedirects = true;
};

enum class HttpFailure {
  None,
  Connection,      // no exchange: bad URL, DNS, refused, TLS, timeout, aborted
  Protocol,        // the server answered with status 400 or more
  DataProcessing,  // the answer could not be taken in: too large, or a broken encoding
};

struct HttpResponse {
  int status = 0;  // 0 when no answer came
  HttpHeaders headers;
  std::string body;
  HttpFailure failure = HttpFailure::None;
  std::string error;  // what went wrong, for the log
  bool aborted = false;
  // The request could not be built (a URL that is malformed or not http/https): no exchange took
  // place, and sending it again unchanged cannot succeed. The failure is Connection.
  bool unusable = false;

  bool Ok() const { return failure == HttpFailure::None; }
  // The first header of that name, compared without case.
  std::optional<std::string> Header(std::string_view name) const;
};

struct HttpSettings {
  // A PEM file of certificates trusted in addition to the system's (a local server's own certificate).
  std::string extraCaFile;
};

// The handle of one exchange. Copies share it.
class HttpExchange {
 public:
  HttpExchange() = default;
  bool IsDone() const;
  // Empty until done.
  const HttpResponse& Response() const;
  // Stops the exchange; its callback then gets a Connection failure marked aborted, in the next poll.
  // Does nothing once it is done.
  void Abort();

  struct State;
  explicit HttpExchange(std::shared_ptr<State> s) : state(std::move(s)) {}

 private:
  std::shared_ptr<State> state;
};

class HttpSystem : public EngineSystem {
 public:
  explicit HttpSystem(const HttpSettings& settings = {});
  ~HttpSystem() override;
  HttpSystem(const HttpSystem&) = delete;
  HttpSystem& operator=(const HttpSystem&) = delete;

  // Starts an exchange. The callback runs in a later Poll, unless its owner has gone by then.
  HttpExchange Send(HttpRequest request, Callback<const HttpResponse&> done = {});
  // Advances every exchange and delivers finished ones. Waits up to waitSeconds for network activity
  // if nothing is ready (tests and the blocking form; the frame loop passes 0).
  void Poll(double waitSeconds = 0);
  size_t InFlight() const;

  void BeginFrame() override { Poll(); }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

// A text made safe as one value of a URL's query: every byte except letters, digits and "-._~" is
// written as "%XX" (a space too, so "0.1.0 - 855" reads "0.1.0%20-%20855").
std::string UrlEncode(std::string_view text);

// Runs one exchange to its end before returning. For the rare call that cannot wait a frame.
HttpResponse HttpBlocking(HttpRequest request, const HttpSettings& settings = {});

}  // namespace dravik
