/*
 * Builds the JSON body that a consumer receives for one event. Initialize records the device, app
 * and screen data once; after that CreatePayload combines it with the event's properties, the
 * consumer's defaults and the current session, and ResetPayload hands the used object back for the
 * next build. The random source and the payload pool have separate locks. The recorded device data
 * is read without one, so Initialize has to finish before workers build payloads.
 */
#include "analytics/zorrik/zorrik_payload.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <sstream>
#include <utility>

#include "analytics/zorrik/zorrik_clock.h"
#include "analytics/zorrik/zorrik_log.h"
#include "analytics/zorrik/zorrik_session.h"

namespace dravik::zorrik {
namespace {

// The order matters: CreatePayload pairs these keys by index with its values array, so both have
// to change together.
constexpr const char* FACTORY_KEYS[] = {"device_platform", "client_id", "session_id", "language"};
constexpr const char* CONSUMER_KEYS[] = {"brand", "environment", "lcm_id", "measurement_id",
                                         "property_name", "velmora_source", "site_type", "locale"};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Splits a system description into name and version. "Windows 10 x" gives "Windows" and "10"; "Mac
// OS X 10.15.7" splits at the last space into "Mac OS X" and "10.15.7"; "Android OS 13" takes the
// third word, "13". Other systems keep their first word as the name and get a null version.
Json OsBlock(const std::string& description) {
  auto words = Words(description);
  Json os = Json::MakeObject();
  std::string name = words.empty() ? "" : words[0], version;
  if (name == "Windows" && words.size() > 1) version = words[1];
  else if ((name == "Mac" || name == "macOS") && description.rfind(' ') != std::string::npos) {
    auto last = description.rfind(' ');
    name = description.substr(0, last), version = description.substr(last + 1);
  } else if (name == "Android" && words.size() > 2) version = words[2];
  os.Set("name", name);
  os.Set("version", version.empty() ? Json() : Json(version));
  return os;
}

}  // namespace

std::string ClassifyAndroidDevice(int width, int height, double dpi) {
  // The short side is at least 1, so the division below is defined for a zero-sized screen.
  int l = std::max(width, height), s = std::max(1, std::min(width, height));
  // An integer division: 2340 / 1080 gives 2 and passes, so only screens of 3:1 or longer are
  // phones by shape alone.
  if (l / s > PayloadFactory::MAX_TABLET_ASPECT || l < PayloadFactory::MAX_SCREEN_SIZE) return "phone";
  if (dpi <= 0) return "phone";
  // The diagonal in inches. 1080 x 2340 at 400 dpi is 2.7 by 5.85, about 6.44, a phone; 1600 x
  // 2560 at 320 dpi is 5 by 8, about 9.43, a tablet.
  double diagonal = std::sqrt(std::pow(width / dpi, 2) + std::pow(height / dpi, 2));
  return diagonal < PayloadFactory::MAX_PHONE_SIZE ? "phone" : "tablet";
}

std::string IsoTimestamp(int64_t unixMs) {
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  int64_t ms = unixMs % 1000;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms becomes second -1
  // and 999 ms, which is 23:59:59.999 on 31 December 1969.
  if (ms < 0) ms += 1000, --seconds;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  // The four fixed zeros pad the milliseconds to the seven decimals of the round-trip form.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}0000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

void PayloadFactory::Initialize(const DeviceInfo& d, bool android, std::string runtimePlatform, std::string version,
                                std::string build, std::string platform) {
  device = d;
  appVersion = std::move(version);
  buildNumber = std::move(build);
  // A given platform wins over detection. Otherwise an Android phone becomes "androidphone", and
  // other builds report the runtime platform.
  if (platform.empty() || platform == "undefined")
    platform =
        android ? "android" + ClassifyAndroidDevice(d.screenWidth, d.screenHeight, d.dpi) : std::move(runtimePlatform);
  devicePlatform = std::move(platform);
  os = OsBlock(d.operatingSystem);
  screen = Json::MakeObject();
  screen.Set("width", std::to_string(d.screenWidth));
  screen.Set("height", std::to_string(d.screenHeight));
  {
    std::lock_guard guard(poolLock);
    payloadPool.clear();
  }
  initialized = true;
}

std::string PayloadFactory::GenerateMessageID() {
  uint64_t a, b;
  {
    // The generator changes its state with each draw, so concurrent callers must take turns.
    std::lock_guard guard(lock);
    a = random(), b = random();
  }
  // Version 4, variant 10.
  a = (a & 0xffffffffffff0fffull) | 0x0000000000004000ull;
  // The top two bits become 10, so the fourth group starts with 8, 9, a or b. A first draw of
  // 0x0123456789abcdef prints as 01234567-89ab-4def, its third group starting with the version.
  b = (b & 0x3fffffffffffffffull) | 0x8000000000000000ull;
  return fmt::format("fennix-{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xffff, b >> 48,
                     b & 0xffffffffffffull);
}

Json PayloadFactory::CreatePayload(const PayloadData& data, const Consumer& consumer, Session& session,
                                   const ConfigurationHandler& config) {
  if (!initialized)
    FennixLogger::LogWarning(
        "Warning: Calling Track Event without initializing the Factory first. This will cause unexpected metadata "
        "tracking.");
  Json app = Json::MakeObject();
  // A key that is absent or has no value becomes JSON null, so the member is still present in the
  // payload.
  auto defaultOf = [&](const char* key) -> Json {
    auto it = consumer.defaultValues.find(key);
    return it != consumer.defaultValues.end() && it->second ? Json(*it->second) : Json();
  };
  app.Set("id", consumer.hasDefaultValues ? defaultOf("app_id") : Json(""));
  app.Set("build_number", buildNumber);
  app.Set("name", consumer.hasDefaultValues ? defaultOf("app_name") : Json(""));
  app.Set("version", appVersion);
  app.Set("installer_id", consumer.hasDefaultValues ? defaultOf("app_installer_id") : Json("unspecified"));
  Json library = Json::MakeObject();
  library.Set("name", LIBRARY_NAME);
  library.Set("version", "1.0.0");
  library.Set("schema_version", "2.0");
  Json context = Json::MakeObject();
  context.Set("app", std::move(app));
  context.Set("library", std::move(library));
  context.Set("os", os.IsNull() ? Json::MakeObject() : os);
  context.Set("screen", screen.IsNull() ? Json::MakeObject() : screen);
  context.Set("user_agent", config.UserAgent());

  Json payload = Json::MakeObject();
  {
    std::lock_guard guard(poolLock);
    if (!payloadPool.empty()) {
      payload = std::move(payloadPool.front());
      payloadPool.pop_front();
    }
  }
  // A pooled payload keeps its members, and so their order; each is written anew below.
  Json properties = Json::MakeObject();
  // Written first so that the device and consumer keys below win. An event's own "brand" is
  // replaced even when the consumer has no default for it, and then becomes null.
  for (auto& [k, v] : data.properties) properties.Set(k, v);
  // GetSessionID counts as activity and may start a new session, so the session belongs to the
  // time the payload is built, not the time the event was tracked.
  std::string values[] = {devicePlatform, device.deviceId, session.GetSessionID(), device.culture};
  for (size_t i = 0; i < std::size(FACTORY_KEYS); ++i) properties.Set(FACTORY_KEYS[i], values[i]);
  for (auto* key : CONSUMER_KEYS) properties.Set(key, defaultOf(key));

  payload.Set("context", std::move(context));
  payload.Set("properties", std::move(properties));
  payload.Set("message_id", data.messageId);
  payload.Set("created_at_timestamp", IsoTimestamp(Clock().NowMs()));
  payload.Set("sent_at_timestamp", Json());
  return payload;
}

// The old context may stay because CreatePayload replaces it, so a payload can serve a different
// consumer next. Anything but an object is dropped.
void PayloadFactory::ResetPayload(Json payload) {
  if (!payload.IsObject()) return;
  payload.Set("created_at_timestamp", Json());
  payload.Set("sent_at_timestamp", Json());
  payload.Set("properties", Json::MakeObject());
  std::lock_guard guard(poolLock);
  payloadPool.push_back(std::move(payload));
}

size_t PayloadFactory::PooledPayloads() const {
  std::lock_guard guard(poolLock);
  return payloadPool.size();
}

}  // namespace dravik::zorrik
