#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace dravik::Log {
namespace {
LogLevel minimum = LogLevel::Info;
std::function<void(LogLevel, std::string_view, std::string_view)> extraSink;
// The local server's threads (its room relay) log too: the extra sink sees one line at a time. A sink
// that logs from inside itself takes the lock again.
std::recursive_mutex sinkLock;

spdlog::logger& Logger() {
  static auto logger = [] {
    auto l = spdlog::stderr_color_mt("dravik");
    l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    l->set_level(spdlog::level::trace);
    return l;
  }();
  return *logger;
}
}  // namespace

void Write(LogLevel level, std::string_view channel, std::string_view message) {
  {
    std::lock_guard lock(sinkLock);
    if (extraSink) extraSink(level, channel, message);
  }
  if (level < minimum) return;
  auto spdLevel = level == LogLevel::Debug     ? spdlog::level::debug
                  : level == LogLevel::Info    ? spdlog::level::info
                  : level == LogLevel::Warning ? spdlog::level::warn
                                               : spdlog::level::err;
  Logger().log(spdLevel, "[{}] {}", channel, message);
}

void SetMinimumLevel(LogLevel level) { minimum = level; }

void SetSink(std::function<void(LogLevel, std::string_view, std::string_view)> sink) {
  std::lock_guard lock(sinkLock);
  extraSink = std::move(sink);
}

}  // namespace dravik::Log
