// The send side of the analytics SDK. Each tracked event gets one message id and goes on the queue of
// every consumer; each queue has its own worker thread, which posts one event at a time to its
// consumer's endpoint and, on failure, waits 1, 2, 4 ... seconds before the next attempt, up to the
// consumer's attempt count. Every queue keeps its own copy of its consumer, so later configuration
// changes never touch what a worker reads. Shutdown wakes every worker, stops a running exchange
// and joins the threads; events still queued then are lost.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analytics/zorrik/zorrik_clock.h"
#include "analytics/zorrik/zorrik_config.h"
#include "analytics/zorrik/zorrik_payload.h"

namespace dravik {
class HttpSystem;
}

namespace dravik::zorrik {

class TrackEventDispatcher;

// One event on its way to one consumer: its message id, payload and attempts so far. Idle ones wait
// in the dispatcher's pool between sends, so that steady tracking allocates little.
struct TrackableEvent {
  const Consumer* consumer = nullptr;
  std::string name;  // the message id
  Json payload;
  int retryCount = 0;
  int maxRetries = 0;
  bool inUse = false;

  void SetNewEvent(const Consumer& to, std::string messageId, Json body, int attempts);
  void Reset();
};

class ConsumerQueue {
 public:
  ConsumerQueue(Consumer consumer, TrackEventDispatcher& dispatcher);
  ~ConsumerQueue();
  ConsumerQueue(const ConsumerQueue&) = delete;
  ConsumerQueue& operator=(const ConsumerQueue&) = delete;

  void Enqueue(PayloadData data);
  // Events waiting or being sent.
  size_t Pending() const;
  void RequestStop();  // raises the stop and wakes the worker
  void Stop();         // and joins it
  const Consumer& GetConsumer() const { return consumer; }
  int MaxRetries() const { return maxRetries; }

 private:
  void Run();
  // Posts until done: sent, attempts used up, or stopped.
  void Send(const PayloadData& data, HttpSystem& http);
  // The HTTP status, or 0 when no answer came (or the exchange was stopped).
  int Post(const std::string& body, HttpSystem& http, const std::string& id);

  const Consumer consumer;
  const int maxRetries;
  TrackEventDispatcher& dispatcher;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<PayloadData> queue;
  bool sending = false;  // under mutex
  StopSignal stop;
  std::thread worker;
};

class TrackEventDispatcher {
 public:
  static constexpr const char* CONTENT_TYPE_KEY = "Content-Type";
  static constexpr double REQUEST_TIMEOUT_SECONDS = 10;
  static constexpr size_t DEFAULT_POOL_SIZE = 15;  // idle events made at the start; the pool grows as needed

  TrackEventDispatcher(ConfigurationHandler& config, Session& session, PayloadFactory& factory);
  ~TrackEventDispatcher();

  // One queue (and worker) per consumer of the published configuration.
  void Initialize();
  // Puts one event, under one new message id, on every consumer's queue.
  void TrackEvent(const Properties& properties);
  void Shutdown();
  bool IsInitialized() const { return initialized; }
  size_t Pending() const;

  // An idle event from the pool (a new one when it is empty), marked in use; and back.
  std::unique_ptr<TrackableEvent> TakeEvent();
  void ReturnEvent(std::unique_ptr<TrackableEvent> event);
  size_t IdleEvents() const;

  ConfigurationHandler& Config() { return config; }
  Session& GetSession() { return session; }
  PayloadFactory& Factory() { return factory; }

 private:
  ConfigurationHandler& config;
  Session& session;
  PayloadFactory& factory;
  mutable std::mutex poolLock;  // guards eventPool, which every consumer's worker uses
  std::deque<std::unique_ptr<TrackableEvent>> eventPool;
  std::vector<std::unique_ptr<ConsumerQueue>> consumerDispatchers;
  bool initialized = false;
};

}  // namespace dravik::zorrik
