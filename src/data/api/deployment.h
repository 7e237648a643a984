// Deployment values of the game server shared by the game and the server: the base address and the
// request-signing key. They come from a settings file, never from the source. A local server gets a
// random key kept in its data folder, which the game and the server both read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/api/signing.h"

namespace dravik::api {

struct ServerDeployment {
  std::string serverAddress;  // base URL ending with "/"
  SigningKey signingKey;
};

// Reads {"serverAddress": "...", "signingKey": "<128 hex digits>"}; none with the reason in *error.
std::optional<ServerDeployment> ReadDeployment(const std::filesystem::path& file, std::string* error = nullptr);

// The key stored in the folder's "signing_key" file (hex, readable by the owner only); created at
// random on first use. None with the reason when the file is unreadable, malformed or cannot be written.
std::optional<SigningKey> LoadOrCreateSigningKey(const std::filesystem::path& dataDir, std::string* error = nullptr);

}  // namespace dravik::api
