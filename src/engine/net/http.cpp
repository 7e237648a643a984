/*
 * Runs HTTP requests through one curl multi handle and hands the results back from Poll. Send
 * prepares a State and puts it in the active list; Poll drives the transfers, fills each response
 * as it ends and moves its State to the finished list. Callbacks run only at the end of Poll,
 * never inside Send or Abort, so nothing is delivered unless Poll is called. The system and its
 * HttpExchange handles share each State, so a handle can read a finished response even after the
 * system has gone. The lists have no lock, so calls on one system and its exchanges must not
 * overlap.
 */
#include "engine/net/http.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {

// One request, from Send to delivery. curl holds raw pointers to this object, its body, its header
// list and errorText, so it must stay in place until Cleanup; the shared_ptr in the active list
// sees to that.
struct HttpExchange::State {
  HttpSystem::Impl* owner = nullptr;  // null once finished or the system has gone
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  HttpResponse response;
  Callback<const HttpResponse&> done;
  // Set once the result is fixed, which is before the callback runs.
  bool finished = false;
  // Tells a stop by OnBody from other write errors, since curl reports both with the same code.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

using State = HttpExchange::State;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

// curl's global setup has to come before its other calls and should run once, even if several
// systems start on different threads.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<State*>(user);
  size_t n = size * count;
  // The piece that would cross the limit is dropped whole: with a limit of 100, 90 bytes held and
  // 20 arriving, the body stays at 90 and the transfer ends.
  if (s->response.body.size() + n > s->request.maxResponseBytes) {
    s->tooLarge = true;
    return 0;  // stops the transfer with a write error
  }
  s->response.body.append(data, n);
  return n;
}

// curl calls this once for each header line, status lines included. The blank line that ends the
// headers has no colon and is ignored.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<State*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    s->response.headers.clear();  // a new response: after a redirect or "100 Continue"
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    s->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return n;
}

// Adds the extra certificates to the store that curl has already filled from the system.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
  const auto* pem = static_cast<const std::string*>(user);
  // The store still belongs to the SSL context, so it is not freed here.
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
  if (!bio) return CURLE_OUT_OF_MEMORY;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!infos) return CURLE_SSL_CACERT_BADFILE;
  for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    // A PEM entry may hold a key or a revocation list and no certificate. The store takes its own
    // reference, so freeing the list below does not take the certificate away.
    if (info->x509) X509_STORE_add_cert(store, info->x509);
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return CURLE_OK;
}

bool SchemeAllowed(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  auto scheme = url.substr(0, colon);
  return EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https");
}

// Only records the failure; marking the exchange finished and queueing it is left to the caller.
void Fail(State& s, HttpFailure failure, std::string error) {
  s.response.failure = failure;
  s.response.error = std::move(error);
}

// Prepares the easy handle; false (with the response failed) if the request cannot be sent.
bool Configure(State& s, const std::string* extraCa) {
  const HttpRequest& r = s.request;
  if (!SchemeAllowed(r.url)) {
    Fail(s, HttpFailure::Connection, "only http and https URLs are allowed: " + r.url);
    // Set where the URL itself is at fault and not the connection; Complete does the same for
    // curl's own URL errors.
    s.response.unusable = true;
    return false;
  }
  s.easy = curl_easy_init();
  if (!s.easy) {
    Fail(s, HttpFailure::Connection, "cannot create a transfer");
    return false;
  }
  CURL* e = s.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for timeouts, which does not mix with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // what curl can decode
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
  // Lets Poll get from a curl handle back to its State.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
  // 2.5 seconds becomes 2500 ms. Zero or less leaves curl's default, which is no limit on the
  // whole transfer.
  if (r.timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
  if (extraCa && !extraCa->empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    // curl keeps this pointer, so the text must outlive the transfer; Send passes the string held
    // by Impl.
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, extraCa);
  }

  bool sendsBody = r.method != HttpMethod::Get && r.method != HttpMethod::Head;
  switch (r.method) {
    case HttpMethod::Get: break;
    case HttpMethod::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Post: curl_easy_setopt(e, CURLOPT_POST, 1L); break;
    // Setting the body below makes curl send a POST; this replaces just the method word.
    case HttpMethod::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); break;
    case HttpMethod::Patch: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PATCH"); break;
    case HttpMethod::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
  }
  if (sendsBody) {
    // The explicit size lets a body contain zero bytes. curl does not copy the data, so
    // request.body must not change while the transfer runs.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }
  for (const auto& [name, value] : r.headers) {
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = name;
    line += value.empty() ? ";" : ": ";
    line += value;
    s.headerList = curl_slist_append(s.headerList, line.c_str());
  }
  // curl would add a form content type to a body, and "Expect: 100-continue" to a large one.
  if (sendsBody && !HasHeader(r.headers, "Content-Type")) {
    // A name with nothing after the colon tells curl to leave out its own header.
    s.headerList = curl_slist_append(s.headerList, "Content-Type:");
  }
  if (!HasHeader(r.headers, "Expect")) s.headerList = curl_slist_append(s.headerList, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
  return true;
}

// Fills the response from the finished transfer.
void Complete(State& s, CURLcode code) {
  // Stays 0 when no response arrived.
  long status = 0;
  curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
  s.response.status = static_cast<int>(status);
  std::string detail = s.errorText[0] ? s.errorText : curl_easy_strerror(code);
  if (code == CURLE_OK) {
    // For curl a 404 is a finished transfer, so it is turned into a failure here. Headers and body
    // are kept for the caller to read.
    if (status >= 400) Fail(s, HttpFailure::Protocol, "HTTP status " + std::to_string(status));
  } else if (s.tooLarge) {
    // Has to be tested before CURLE_WRITE_ERROR, which is also the code curl gives for this case.
    Fail(s, HttpFailure::DataProcessing,
         "response larger than " + std::to_string(s.request.maxResponseBytes) + " bytes");
  } else if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR) {
    Fail(s, HttpFailure::DataProcessing, detail);
  } else {
    Fail(s, HttpFailure::Connection, detail);
    s.response.unusable = code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL;
  }
}

// Works on a State that was only partly configured and may run twice, as both pointers are
// cleared. The easy handle goes first because it still refers to the header list.
void Cleanup(State& s) {
  if (s.easy) curl_easy_cleanup(s.easy);
  s.easy = nullptr;
  curl_slist_free_all(s.headerList);
  s.headerList = nullptr;
}

}  // namespace

struct HttpSystem::Impl {
  CURLM* multi = nullptr;
  std::string extraCa;  // PEM text
  std::vector<std::shared_ptr<State>> active;
  std::vector<std::shared_ptr<State>> finished;  // waiting for delivery

  // Moves an active exchange to the delivery queue. The handle must leave the multi handle before
  // Cleanup destroys it. s must not refer to the element in active, which is erased before its
  // last use.
  void Finish(const std::shared_ptr<State>& s) {
    if (s->easy) curl_multi_remove_handle(multi, s->easy);
    Cleanup(*s);
    s->finished = true;
    s->owner = nullptr;
    std::erase(active, s);
    finished.push_back(s);
  }
};

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

bool HttpExchange::IsDone() const { return state && state->finished; }

const HttpResponse& HttpExchange::Response() const {
  static const HttpResponse none;
  // Until the exchange is done, callers get a shared empty response and never a half-filled one.
  return state && state->finished ? state->response : none;
}

void HttpExchange::Abort() {
  // Aborting twice, after the end, or after the system has gone does nothing. Otherwise the
  // callback still runs, at the next delivery in Poll, with aborted set.
  if (!state || state->finished || !state->owner) return;
  Fail(*state, HttpFailure::Connection, "aborted");
  state->response.aborted = true;
  state->owner->Finish(state);
}

HttpSystem::HttpSystem(const HttpSettings& settings) : impl(std::make_unique<Impl>()) {
  GlobalInit();
  impl->multi = curl_multi_init();
  if (!impl->multi) throw EngineError("http: cannot start the transfer engine");
  if (!settings.extraCaFile.empty()) {
    auto pem = files::Read(settings.extraCaFile);
    if (!pem) throw EngineError("http: cannot read the CA file " + settings.extraCaFile);
    impl->extraCa = std::move(*pem);
  }
}

// Exchanges still under way are dropped: their callbacks do not run and IsDone stays false.
// Clearing owner keeps a later Abort from reaching the destroyed Impl. The easy handles must go
// before the multi handle.
HttpSystem::~HttpSystem() {
  for (auto& s : impl->active) {
    curl_multi_remove_handle(impl->multi, s->easy);
    Cleanup(*s);
    s->owner = nullptr;
  }
  curl_multi_cleanup(impl->multi);
}

HttpExchange HttpSystem::Send(HttpRequest request, Callback<const HttpResponse&> done) {
  auto s = std::make_shared<State>();
  s->request = std::move(request);
  s->done = std::move(done);
  if (!Configure(*s, &impl->extraCa)) {
    Cleanup(*s);
    s->finished = true;
    // A request that cannot start is queued like a finished one, so the caller hears of it through
    // Poll as usual.
    impl->finished.push_back(s);
    return HttpExchange(s);
  }
  if (curl_multi_add_handle(impl->multi, s->easy) != CURLM_OK) {
    Fail(*s, HttpFailure::Connection, "cannot start the transfer");
    Cleanup(*s);
    s->finished = true;
    impl->finished.push_back(s);
    return HttpExchange(s);
  }
  // Set only once curl has accepted the handle, so Abort can act only on a State in the active
  // list.
  s->owner = impl.get();
  impl->active.push_back(s);
  return HttpExchange(s);
}

void HttpSystem::Poll(double waitSeconds) {
  if (!impl->active.empty()) {
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    // Waits only if no result is ready for delivery and something is still running.
    // curl_multi_poll returns early when a transfer has activity, and the second perform picks
    // that up.
    if (waitSeconds > 0 && impl->finished.empty() && running > 0) {
      curl_multi_poll(impl->multi, nullptr, 0, static_cast<int>(waitSeconds * 1000), nullptr);
      curl_multi_perform(impl->multi, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      State* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      auto it = std::find_if(impl->active.begin(), impl->active.end(), [&](const auto& p) { return p.get() == raw; });
      if (it == impl->active.end()) continue;
      auto s = *it;  // NOLINT(performance-unnecessary-copy-initialization): Finish erases the element it refers to
      // Complete must come before Finish, which destroys the handle it queries. Removing that
      // handle also invalidates msg, so its result is read here first.
      Complete(*s, msg->data.result);
      impl->Finish(s);
    }
  }
  // Callbacks may send or abort: deliver from a list of our own.
  auto ready = std::move(impl->finished);
  // What callbacks add from here on waits for the next Poll.
  impl->finished.clear();
  for (auto& s : ready) {
    // The callback is taken out of the State before it runs. ready holds a reference to the State,
    // so the response outlives the call even if the callback drops its own handle.
    auto done = std::move(s->done);
    s->done = {};
    done(s->response);
  }
}

size_t HttpSystem::InFlight() const { return impl->active.size(); }

std::string UrlEncode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F as well.
    auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High digit first: a space, 0x20, becomes %20, and a slash becomes %2F. Text outside ASCII
      // is encoded byte by byte.
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
  }
  return out;
}

// Runs one request on a system of its own and holds the calling thread until it ends, waiting up
// to 50 ms in each Poll. A request that fails in Send is already done, so the loop is skipped. The
// response is copied out before the system goes.
HttpResponse HttpBlocking(HttpRequest request, const HttpSettings& settings) {
  HttpSystem system(settings);
  auto exchange = system.Send(std::move(request));
  while (!exchange.IsDone()) system.Poll(0.05);
  return exchange.Response();
}

}  // namespace dravik
