// The engine's log. Lines carry a channel in square brackets: "[Network] login failed".
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace dravik {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {

void Write(LogLevel level, std::string_view channel, std::string_view message);

template <class... Args>
void Debug(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Debug, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Info(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Info, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Warning, channel, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(std::string_view channel, fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Error, channel, fmt::format(f, std::forward<Args>(args)...));
}

void SetMinimumLevel(LogLevel level);
// Every line also goes to this sink (tests and the developer console read it). Empty clears it.
void SetSink(std::function<void(LogLevel, std::string_view channel, std::string_view message)> sink);

}  // namespace Log
}  // namespace dravik
