// What the device says about itself, for analytics: its operating system, a stable identifier, its
// model, processor and screen, and the user's culture. The desktop reads the system's own description
// and keeps a random identifier in the data folder.
#pragma once

#include <filesystem>
#include <string>

namespace dravik {

struct DeviceInfo {
  std::string operatingSystem;  // space-separated words, the system's name first ("Linux 6.1.0-18-amd64")
  std::string deviceId;         // stable across runs of this data folder
  std::string model;
  std::string gpuName;
  std::string cpuType;
  int cpuCoreCount = 0;
  int screenWidth = 0;  // pixels
  int screenHeight = 0;
  float dpi = 0;
  std::string culture;  // "en-US"
};

// Reads the description; the identifier lives in <dataDir>/device_id (made on first use).
DeviceInfo ReadDeviceInfo(const std::filesystem::path& dataDir);

}  // namespace dravik
