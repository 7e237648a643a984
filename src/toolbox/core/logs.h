// The game's log channels over the engine log ("[Network] login failed"), and the development log file.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

namespace dravik::Logs {

inline constexpr std::string_view GENERAL = "Game";
inline constexpr std::string_view NETWORK = "Network";
inline constexpr std::string_view STORAGE = "Storage";
inline constexpr std::string_view LOCALIZATION = "Localization";
inline constexpr std::string_view SETTINGS = "Settings";
inline constexpr std::string_view ASSETS = "Assets";
inline constexpr std::string_view RACE = "Race";
inline constexpr std::string_view UI = "UI";
inline constexpr std::string_view ANALYTICS = "Analytics";
inline constexpr std::string_view AUDIO = "Audio";
inline constexpr std::string_view DEV = "Dev";

// Development builds also write every line to dravik.log in the folder; production builds write none.
// The file takes the engine log's sink until CloseLog.
void Initialize(const std::filesystem::path& folder);
void CloseLog();

}  // namespace dravik::Logs
