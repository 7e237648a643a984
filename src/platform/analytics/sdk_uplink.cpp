#include "platform/analytics/sdk_uplink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

#include "engine/core/log.h"

namespace dravik {
namespace {
constexpr const char* LOG = "Analytics";
}

Json SdkValueJson(const SdkValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) return Json(int64_t{v});
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
          return std::isfinite(v) ? Json(double{v}) : Json(nullptr);
        else return Json(v);
      },
      value);
}

Json SdkParamsJson(const SdkParams& params) {
  Json out = Json::MakeObject();
  for (auto& [name, value] : params) out.Set(name, SdkValueJson(value));
  return out;
}

SdkUplink::SdkUplink(HttpSystem& h, std::string u, std::string s) : http(h), url(std::move(u)), service(std::move(s)) {}

SdkUplink::~SdkUplink() {
  // An answer that comes later must not touch what is gone; the state itself outlives this.
  exchange.Abort();
}

void SdkUplink::Add(Json record) {
  auto& s = *state;
  s.pending.push_back({std::move(record), s.now});
  if (s.pending.size() + s.inFlight.size() <= PENDING_LIMIT) return;
  // The sink has been out of reach for long: the oldest waiting record gives way.
  s.pending.pop_front();
  if (s.dropped++ == 0) Log::Warning(LOG, "{}: the sink cannot be reached, the oldest records are dropped", service);
}

void SdkUplink::Pump(double now) {
  auto& s = *state;
  s.now = now;
  if (s.sending || s.pending.empty() || now < s.retryAt) return;
  if (s.pending.size() < BATCH_SIZE && now - s.pending.front().at < BATCH_SECONDS) return;
  size_t count = std::min(BATCH_SIZE, s.pending.size());
  s.inFlight.assign(std::make_move_iterator(s.pending.begin()),
                    std::make_move_iterator(s.pending.begin() + static_cast<std::ptrdiff_t>(count)));
  s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(count));
  s.sending = true;
  std::weak_ptr<State> weak = state;
  exchange = http.Send(Post(s.inFlight, REQUEST_TIMEOUT), [weak, target = url](const HttpResponse& response) {
    if (auto live = weak.lock()) Answer(*live, response, target);
  });
}

void SdkUplink::FlushAtQuit() {
  auto& s = *state;
  if (s.sending) {
    // The batch in flight is sent again with the rest: a sink may see it twice, never not at all.
    exchange.Abort();
    s.sending = false;
    s.pending.insert(s.pending.begin(), std::make_move_iterator(s.inFlight.begin()),
                     std::make_move_iterator(s.inFlight.end()));
    s.inFlight.clear();
  }
  // The quit waits QUIT_TIMEOUT at most in all, however much was held back: each post gets what is left.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(QUIT_TIMEOUT);
  while (!s.pending.empty()) {
    double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0.05) {
      Log::Warning(LOG, "{}: {} records are lost at quit: no time left", service, s.pending.size());
      s.dropped += s.pending.size();
      s.pending.clear();
      return;
    }
    size_t count = std::min(BATCH_SIZE, s.pending.size());
    s.inFlight.assign(std::make_move_iterator(s.pending.begin()),
                      std::make_move_iterator(s.pending.begin() + static_cast<std::ptrdiff_t>(count)));
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(count));
    auto response = HttpBlocking(Post(s.inFlight, left));
    if (!response.Ok()) {
      Log::Warning(LOG, "{}: {} records are lost at quit: {}", service, s.inFlight.size() + s.pending.size(),
                   response.error);
      s.dropped += s.inFlight.size() + s.pending.size();
      s.inFlight.clear();
      s.pending.clear();
      return;
    }
    s.delivered += s.inFlight.size();
    s.inFlight.clear();
  }
}

HttpRequest SdkUplink::Post(const std::deque<Record>& batch, double timeout) const {
  Json records = Json::MakeArray();
  for (auto& r : batch) records.Push(r.json);
  Json document = Json::MakeObject();
  document.Set("service", service);
  document.Set("records", std::move(records));
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = url;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = document.Dump();
  request.timeoutSeconds = timeout;
  return request;
}

void SdkUplink::Answer(State& s, const HttpResponse& response, const std::string& url) {
  if (response.aborted) return;  // stopped by the quit's flush or the uplink's end, which took the batch
  s.sending = false;
  if (response.Ok()) {
    s.delivered += s.inFlight.size();
    s.inFlight.clear();
    return;
  }
  if (response.unusable || (response.status >= 400 && response.status < 500)) {
    // Sending the same batch again cannot succeed: the address is malformed or the sink refuses it.
    Log::Warning(LOG, "the analytics sink {} cannot take a batch ({}): {} records dropped", url,
                 response.unusable ? response.error : std::to_string(response.status), s.inFlight.size());
    s.dropped += s.inFlight.size();
    s.inFlight.clear();
    return;
  }
  // Unreachable or failing for now: the batch goes back to the head and waits.
  s.pending.insert(s.pending.begin(), std::make_move_iterator(s.inFlight.begin()),
                   std::make_move_iterator(s.inFlight.end()));
  s.inFlight.clear();
  s.retryAt = s.now + RETRY_SECONDS;
}

}  // namespace dravik
