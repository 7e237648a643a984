/*
 * Builds the device description from uname, /proc/cpuinfo, the LANG variable and a stored
 * identifier, with fallbacks when a source gives nothing. ReadDeviceInfo calls the helpers and
 * fills one DeviceInfo; the screen size and dpi stay at zero here.
 */
#include "platform/device_info.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/files.h"

namespace dravik {
namespace {

std::string RandomId() {
  std::random_device device;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += HEX[device() % 16];
  return id;
}

std::string CpuType() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("model name")) {
      auto colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  return "unknown";
}

// "en_GB.UTF-8" -> "en-GB"; "C" or nothing -> "en-US".
std::string Culture() {
  const char* lang = std::getenv("LANG");
  std::string text = lang ? lang : "";
  // Without a dot find gives npos and the whole text stays, so "de_DE" still becomes "de-DE"
  // below.
  text = text.substr(0, text.find('.'));
  if (text.empty() || text == "C" || text == "POSIX") return "en-US";
  for (auto& c : text)
    if (c == '_') c = '-';
  return text;
}

}  // namespace

DeviceInfo ReadDeviceInfo(const std::filesystem::path& dataDir) {
  DeviceInfo info;
  utsname name{};
  if (uname(&name) == 0) {
    info.operatingSystem = std::string(name.sysname) + " " + name.release;
    info.model = name.machine;
  } else {
    info.operatingSystem = "Linux";
  }
  info.gpuName = "desktop";
  info.cpuType = CpuType();
  info.cpuCoreCount = static_cast<int>(std::thread::hardware_concurrency());
  info.culture = Culture();
  auto idFile = dataDir / "device_id";
  // A stored identifier counts only at exactly 32 characters, the length RandomId makes; a
  // truncated file, or one with a newline added (33), is replaced.
  if (auto stored = files::Read(idFile); stored && stored->size() == 32) {
    info.deviceId = *stored;
  } else {
    info.deviceId = RandomId();
    // With an empty folder path nothing is written, so the new identifier is not kept.
    if (!dataDir.empty()) files::WriteAtomic(idFile, info.deviceId);
  }
  return info;
}

}  // namespace dravik
