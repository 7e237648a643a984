/*
 * Derives an icon's asset address from its id.
 */
#include "data/common/player_icon.h"

#include <algorithm>

namespace dravik {

std::string DataPlayerIcon::IconAddress() const {
  std::string address = iconId;
  // The unsigned char parameter matters: std::tolower is undefined for negative values.
  std::transform(address.begin(), address.end(), address.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return address;
}

}  // namespace dravik
