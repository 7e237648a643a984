// A downloadable document named by the server: where to fetch it, where to keep it, and its checksum.
#pragma once

#include <string>

#include "toolbox/json_fields.h"

namespace dravik {

struct AssetUrl {
  std::string downloadUrl;  // absolute URL
  std::string identifier;   // the storage group it is kept under
  std::string checksum;     // lower-case hexadecimal SHA-256; also the storage key

  bool operator==(const AssetUrl&) const = default;
  void Describe(json::Fields& f) { f("downloadUrl", downloadUrl)("identifier", identifier)("checksum", checksum); }
};

}  // namespace dravik
