// Where the desktop stand-ins of the outside analytics services send what they are given: each record
// joins a batch, and a batch is posted as one JSON document ({"service": ..., "records": [...]}) to the
// service's sink on the game's server. A batch leaves when it is full or its oldest record has waited
// long enough; one post is in flight at a time, so batches arrive in order. A post that fails goes out
// again later; one that cannot even be built (a malformed address) is dropped once with a log line.
// On quit what is left goes out before the game ends.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/io/json.h"
#include "engine/net/http.h"
#include "platform/analytics/sdk_values.h"

namespace dravik {

// A service's parameters as a JSON object, each value of its own kind (a number that is not finite as null).
Json SdkValueJson(const SdkValue& value);
Json SdkParamsJson(const SdkParams& params);

class SdkUplink {
 public:
  static constexpr size_t BATCH_SIZE = 20;       // records in one post at most
  static constexpr double BATCH_SECONDS = 3;     // the longest a record waits for its batch to fill
  static constexpr double RETRY_SECONDS = 10;    // after a failed post
  static constexpr size_t PENDING_LIMIT = 2000;  // records kept while the sink cannot be reached
  static constexpr double REQUEST_TIMEOUT = 10;
  static constexpr double QUIT_TIMEOUT = 2;      // all the posts at quit together

  // url: the sink's full address; service: the name the batches carry.
  SdkUplink(HttpSystem& http, std::string url, std::string service);
  ~SdkUplink();
  SdkUplink(const SdkUplink&) = delete;
  SdkUplink& operator=(const SdkUplink&) = delete;

  // Queues one record, stamped with the time of the latest Pump.
  void Add(Json record);
  // Each frame (now is real time in seconds): posts the next batch when it is due and nothing is in flight.
  void Pump(double now);
  // On quit: everything still queued goes out at once, within QUIT_TIMEOUT in all; what fails is lost.
  void FlushAtQuit();

  // Records waiting, in flight included.
  size_t Pending() const { return state->pending.size() + state->inFlight.size(); }
  bool Sending() const { return state->sending; }
  size_t Delivered() const { return state->delivered; }
  size_t Dropped() const { return state->dropped; }
  const std::string& Url() const { return url; }

 private:
  struct Record {
    Json json;
    double at = 0;
  };
  // What the answer of a post reads and writes; it may come after the uplink has gone.
  struct State {
    std::deque<Record> pending;
    std::deque<Record> inFlight;
    bool sending = false;
    double now = 0;
    double retryAt = 0;
    size_t delivered = 0, dropped = 0;
  };

  HttpRequest Post(const std::deque<Record>& batch, double timeout) const;
  // Takes the answer to the batch in flight: delivered, dropped, or put back at the head.
  static void Answer(State& state, const HttpResponse& response, const std::string& url);

  HttpSystem& http;
  std::string url;
  std::string service;
  std::shared_ptr<State> state = std::make_shared<State>();
  HttpExchange exchange;
};

}  // namespace dravik
