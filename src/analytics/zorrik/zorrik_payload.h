// The JSON payload of one event as a consumer receives it: device, app, library, screen and session
// context, the event's properties with the device's and the consumer's keys stamped over them, the
// message id shared by every consumer, and the build and send times.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "analytics/zorrik/zorrik_config.h"
#include "engine/io/json.h"
#include "platform/device_info.h"

namespace dravik::zorrik {

class Session;

using Properties = std::map<std::string, std::string>;

struct PayloadData {
  Properties properties;
  std::string messageId;
};

class PayloadFactory {
 public:
  static constexpr int MAX_SCREEN_SIZE = 800;     // pixels
  static constexpr int MAX_TABLET_ASPECT = 2;
  static constexpr double MAX_PHONE_SIZE = 6.5;   // inches
  static constexpr const char* LIBRARY_NAME = "zorrik";

  // android: the game runs as the phone build (device platform classified by the screen).
  void Initialize(const DeviceInfo& device, bool android, std::string runtimePlatform, std::string appVersion,
                  std::string appBuildNumber, std::string devicePlatform);
  // "fennix-" and a random GUID.
  std::string GenerateMessageID();
  // Built on a consumer's worker, in a payload taken from the pool when one waits there; session and
  // user agent are read under their own locks.
  Json CreatePayload(const PayloadData& data, const Consumer& consumer, Session& session,
                     const ConfigurationHandler& config);
  // A sent (or dropped) payload back to the pool: timestamps and properties cleared.
  void ResetPayload(Json payload);
  size_t PooledPayloads() const;
  const std::string& DevicePlatform() const { return devicePlatform; }

 private:
  std::mutex lock;  // the random source
  mutable std::mutex poolLock;  // the payload pool, shared by every consumer's worker
  std::deque<Json> payloadPool;
  std::mt19937_64 random{std::random_device{}()};
  bool initialized = false;
  DeviceInfo device;
  std::string devicePlatform;
  std::string appVersion, buildNumber;
  Json os, screen;
};

// "phone" or "tablet" by the screen's size in pixels and its density.
std::string ClassifyAndroidDevice(int width, int height, double dpi);
// UTC, ISO 8601 round-trip form: "2024-05-01T10:20:30.1230000Z".
std::string IsoTimestamp(int64_t unixMs);

}  // namespace dravik::zorrik
