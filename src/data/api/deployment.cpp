/*
 * Gets the server address and the request-signing key from disk in two independent ways.
 * ReadDeployment takes both from a JSON settings file, while LoadOrCreateSigningKey keeps just a
 * key, as a line of hex in a data folder, and makes one when that file does not exist. Both load
 * the whole file through one helper and let SigningKey::FromHex decide whether the text is a key.
 */
#include "data/api/deployment.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/io/json.h"

namespace dravik::api {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Needed because the key file is written with a newline after the hex digits.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::optional<ServerDeployment> ReadDeployment(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ServerDeployment> {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  };
  auto text = ReadFile(file);
  if (!text) return fail("cannot be read");
  std::string parseError;
  auto tree = Json::Parse(*text, &parseError);
  if (!tree || !tree->IsObject()) return fail("not a JSON object " + parseError);
  auto* address = tree->Find("serverAddress");
  auto* key = tree->Find("signingKey");
  if (!address || !address->GetString() || address->GetString()->empty()) return fail("no serverAddress");
  if (!key || !key->GetString()) return fail("no signingKey");
  auto signingKey = SigningKey::FromHex(*key->GetString());
  if (!signingKey) return fail("signingKey must be 128 hex digits");
  ServerDeployment d{*address->GetString(), *signingKey};
  // The catalogue's paths have no leading slash, so "host/game" becomes "host/game/" and
  // "v1/login" can be appended directly. back() is valid because an empty address was refused
  // above.
  if (d.serverAddress.back() != '/') d.serverAddress += '/';
  return d;
}

std::optional<SigningKey> LoadOrCreateSigningKey(const std::filesystem::path& dataDir, std::string* error) {
  auto file = dataDir / "signing_key";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    auto text = ReadFile(file);
    // A key file that exists but does not parse is reported as a failure and left as it is; a new
    // key is made only when there is no file.
    auto key = text ? SigningKey::FromHex(Trimmed(*text)) : std::nullopt;
    if (!key && error) *error = file.string() + ": not a signing key";
    return key;
  }
  auto key = SigningKey::Random();
  std::filesystem::create_directories(dataDir, ec);
  auto temporary = dataDir / "signing_key.new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = temporary.string() + ": cannot be written";
      return std::nullopt;
    }
    // Set while the file is still empty, so that the key is written after access has been narrowed
    // to the owner.
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    out << key.Hex() << '\n';
  }
  // The block above has closed the stream by now, so the finished file takes its final name in one
  // step.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    if (error) *error = file.string() + ": " + ec.message();
    return std::nullopt;
  }
  return key;
}

}  // namespace dravik::api
