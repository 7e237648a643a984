/*
 * Delivers tracked events to the configured consumers in the background. Initialize builds one
 * queue with its own worker for each consumer of the published configuration; TrackEvent then
 * copies an event onto each queue, and the worker builds the payload, posts it and retries on
 * failure. A queue's mutex guards its waiting events and its sending flag, while the pool of
 * reusable events is shared by the workers under poolLock. The queues hold a reference to the
 * dispatcher, so their workers have to be joined before its pool goes away.
 */
#include "analytics/zorrik/zorrik_dispatch.h"

#include <fmt/format.h>

#include <cctype>

#include "analytics/zorrik/zorrik_log.h"
#include "engine/net/http.h"

namespace dravik::zorrik {
namespace {

// Header names compare without regard to case, so a configured "content-type" matches too. The
// casts to unsigned char keep std::tolower defined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A worker's idle poll; an enqueue or the stop wakes it sooner.
constexpr auto IDLE_POLL = std::chrono::seconds(1);

}  // namespace

// The event only borrows the consumer: the queue owns it and outlives the send.
void TrackableEvent::SetNewEvent(const Consumer& to, std::string messageId, Json body, int attempts) {
  consumer = &to;
  name = std::move(messageId);
  payload = std::move(body);
  retryCount = 0;
  maxRetries = attempts;
  inUse = true;
}

// A pooled event can outlive the queue that used it, so it must not keep the pointer to that
// queue's consumer.
void TrackableEvent::Reset() {
  consumer = nullptr;
  name.clear();
  payload = Json();
  retryCount = maxRetries = 0;
  inUse = false;
}

ConsumerQueue::ConsumerQueue(Consumer c, TrackEventDispatcher& d)
    : consumer(std::move(c)), maxRetries(consumer.MaxRetries()), dispatcher(d) {
  // Started in the body, when every member is constructed, because Run uses the mutex, the queue
  // and the stop at once.
  worker = std::thread([this] { Run(); });
}

ConsumerQueue::~ConsumerQueue() { Stop(); }

void ConsumerQueue::Enqueue(PayloadData data) {
  {
    std::lock_guard guard(mutex);
    queue.push_back(std::move(data));
  }
  wake.notify_one();
}

size_t ConsumerQueue::Pending() const {
  std::lock_guard guard(mutex);
  // The event being sent has already left the queue, so the flag counts it.
  return queue.size() + (sending ? 1 : 0);
}

void ConsumerQueue::RequestStop() {
  stop.Raise();
  {
    // Without this lock the stop could fall between the worker's check and its wait, and the
    // notify would be missed until the idle poll ends.
    std::lock_guard guard(mutex);  // the worker is either waiting or will see the stop before it waits
  }
  wake.notify_all();
}

// May be called more than once: a joined thread is no longer joinable, so the destructor can
// follow an explicit Stop.
void ConsumerQueue::Stop() {
  RequestStop();
  if (worker.joinable()) worker.join();
}

void ConsumerQueue::Run() {
  HttpSystem http;  // this worker's own; exchanges never cross threads
  while (!stop.Raised()) {
    PayloadData data;
    {
      std::unique_lock lock(mutex);
      wake.wait_for(lock, IDLE_POLL, [&] { return !queue.empty() || stop.Raised(); });
      if (stop.Raised()) return;
      if (queue.empty()) continue;
      data = std::move(queue.front());
      queue.pop_front();
      // Set under the same lock as the pop, so Pending never misses an event between the queue and
      // its send.
      sending = true;
    }
    // Runs without the lock, so Enqueue and Pending never wait for a request or a back-off.
    Send(data, http);
    std::lock_guard lock(mutex);
    sending = false;
  }
}

// The payload is built once and kept through the retries, so the message id and creation time stay
// the same and only sent_at_timestamp is written anew for each attempt.
void ConsumerQueue::Send(const PayloadData& data, HttpSystem& http) {
  auto event = dispatcher.TakeEvent();
  event->SetNewEvent(consumer, data.messageId,
                     dispatcher.Factory().CreatePayload(data, consumer, dispatcher.GetSession(), dispatcher.Config()),
                     maxRetries);
  const auto& id = event->name;
  FennixLogger::LogDebug("[TrackEvent][" + id + "] Sending to consumer=" + consumer.id);
  while (true) {
    // Checked before each post, so maxRetries is the total number of attempts: 5 allows five
    // posts, and 0 allows none.
    if (event->retryCount >= event->maxRetries) {
      FennixLogger::LogError(fmt::format("[SendEvent][{}] max number of retries reached. retries = {} of {}", id,
                                         event->retryCount, event->maxRetries));
      FennixLogger::LogDebug("[SendEvent][" + id + "] Payload that failed to be sent: " + event->payload.Dump());
      break;
    }
    event->payload.Set("sent_at_timestamp", IsoTimestamp(Clock().NowMs()));
    int status = Post(event->payload.Dump(), http, id);
    if (stop.Raised()) break;
    if (status >= 200 && status < 300) break;
    int c = event->retryCount++;
    // The wait doubles with the failures before this one: the first waits 1 << 0 = 1 s, the fourth
    // 1 << 3 = 8 s. The cap of 30 keeps the shift in range for any attempt count.
    double wait = static_cast<double>(int64_t{1} << std::min(c, 30));
    FennixLogger::LogWarning(fmt::format("[SendEvent][{}] failed to send the event. Will wait for {}s to retry. Retry #{}.",
                                         id, wait, event->retryCount));
    if (!Clock().Wait(wait, stop)) break;
  }
  if (!stop.Raised()) FennixLogger::LogDebug("[TrackEvent][" + id + "] end");
  auto payload = std::move(event->payload);
  // id refers to event->name, which Reset clears, so the last log line has to come before this.
  // The payload is moved out first because Reset drops that too.
  event->Reset();
  dispatcher.ReturnEvent(std::move(event));
  dispatcher.Factory().ResetPayload(std::move(payload));
}

int ConsumerQueue::Post(const std::string& body, HttpSystem& http, const std::string& id) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = consumer.url;
  request.body = body;
  request.timeoutSeconds = TrackEventDispatcher::REQUEST_TIMEOUT_SECONDS;
  std::string contentType;
  for (auto& [name, value] : consumer.headers) {
    // The content type is held back under any spelling and added once after the loop, so the
    // request never carries both a configured one and the default.
    if (SameName(name, TrackEventDispatcher::CONTENT_TYPE_KEY)) contentType = value;
    else request.headers.emplace_back(name, value);
  }
  if (contentType.empty()) {
    FennixLogger::LogWarning("[SendEvent][" + id + "] Consumer does not have content type. using default json");
    contentType = "application/json";
  }
  request.headers.emplace_back(TrackEventDispatcher::CONTENT_TYPE_KEY, contentType);
  auto exchange = http.Send(std::move(request));
  while (!exchange.IsDone()) {
    // After an abort the loop goes on polling until the exchange is done, so the response is read
    // only from a finished exchange.
    if (stop.Raised()) exchange.Abort();
    http.Poll(0.05);
  }
  const auto& response = exchange.Response();
  if (response.failure == HttpFailure::Connection) {
    // A stopped exchange is expected and not logged as an error. Both cases return 0, which Send
    // does not take for success.
    if (!response.aborted)
      FennixLogger::LogError(
          fmt::format("[SendEvent][{}] Caught exception while trying to send the event.   Ex= {}", id, response.error));
    return 0;
  }
  if (response.status < 200 || response.status >= 300 || !response.Ok()) {
    FennixLogger::LogDebug(
        fmt::format("[SendEvent][{}] failed to send the event.  statusCode = {}", id, response.status));
    return response.status ? response.status : 0;
  }
  FennixLogger::LogDebug("[SendEvent][" + id + "] success. Response=" + response.body);
  return response.status;
}

TrackEventDispatcher::TrackEventDispatcher(ConfigurationHandler& c, Session& s, PayloadFactory& f)
    : config(c), session(s), factory(f) {}

TrackEventDispatcher::~TrackEventDispatcher() { Shutdown(); }

void TrackEventDispatcher::Initialize() {
  auto appConfig = config.AppConfig();
  // Without a configuration the dispatcher stays uninitialized, and TrackEvent logs an error and
  // drops its events.
  if (!appConfig) {
    FennixLogger::LogError("Configuration Handler is missing.");
    return;
  }
  {
    std::lock_guard guard(poolLock);
    while (eventPool.size() < DEFAULT_POOL_SIZE) eventPool.push_back(std::make_unique<TrackableEvent>());
  }
  for (auto& consumer : appConfig->consumers)
    consumerDispatchers.push_back(std::make_unique<ConsumerQueue>(consumer, *this));
  initialized = true;
  FennixLogger::LogInfo("TrackEventDispatcher initialized. App Name: " + appConfig->meta.appName);
}

void TrackEventDispatcher::TrackEvent(const Properties& properties) {
  if (!initialized) {
    FennixLogger::LogError("[TrackEvent] Dispatcher not initialized. Please call Initialize().");
    return;
  }
  PayloadData data{properties, factory.GenerateMessageID()};
  for (auto& q : consumerDispatchers) q->Enqueue(data);
}

// The queues are locked one after another, so the sum is not a snapshot of a single moment while
// workers run.
size_t TrackEventDispatcher::Pending() const {
  size_t n = 0;
  for (auto& q : consumerDispatchers) n += q->Pending();
  return n;
}

std::unique_ptr<TrackableEvent> TrackEventDispatcher::TakeEvent() {
  std::unique_ptr<TrackableEvent> event;
  {
    std::lock_guard guard(poolLock);
    if (!eventPool.empty()) {
      event = std::move(eventPool.front());
      eventPool.pop_front();
    }
  }
  if (!event) event = std::make_unique<TrackableEvent>();
  event->inUse = true;
  return event;
}

void TrackEventDispatcher::ReturnEvent(std::unique_ptr<TrackableEvent> event) {
  std::lock_guard guard(poolLock);
  eventPool.push_back(std::move(event));
}

size_t TrackEventDispatcher::IdleEvents() const {
  std::lock_guard guard(poolLock);
  return eventPool.size();
}

void TrackEventDispatcher::Shutdown() {
  // Every stop first, then the joins, so the workers end side by side.
  for (auto& q : consumerDispatchers) q->RequestStop();
  // Destroying a queue joins its worker. The pool must still be alive here, because a worker
  // finishing its send returns its event to it.
  consumerDispatchers.clear();
  initialized = false;
}

}  // namespace dravik::zorrik
