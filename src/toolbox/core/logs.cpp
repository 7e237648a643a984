/*
 * Opens one append-mode file and routes the engine log's lines into it through a sink, until
 * CloseLog puts an empty sink back. An open file makes a second Initialize do nothing.
 */
#include "toolbox/core/logs.h"

#include <fstream>
#include <memory>

#include "toolbox/core/platform_helper.h"

namespace dravik::Logs {

namespace {
std::shared_ptr<std::ofstream> file;

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Initialize(const std::filesystem::path& folder) {
  if (PlatformHelper::IsProduction() || file) return;
  auto out = std::make_shared<std::ofstream>(folder / "dravik.log", std::ios::app);
  if (!*out) {
    Log::Warning(GENERAL, "cannot open the log file in {}", folder.string());
    return;
  }
  file = out;
  // The sink holds its own reference to the stream, so the stream lives as long as the sink does.
  Log::SetSink([out](LogLevel level, std::string_view channel, std::string_view message) {
    *out << LevelName(level) << " [" << channel << "] " << message << '\n';
    out->flush();
  });
}

void CloseLog() {
  if (!file) return;
  Log::SetSink({});
  file.reset();
}

}  // namespace dravik::Logs
