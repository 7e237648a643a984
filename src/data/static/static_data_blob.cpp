/*
 * Finds a league's position in the ladder; an unknown id shares 0 with the lowest league.
 */
#include "data/static/static_data_blob.h"

namespace dravik {

int32_t StaticDataBlob::GetLeagueIndex(std::string_view leagueId) const {
  for (size_t i = 0; i < leagueConfig.size(); ++i)
    if (leagueConfig[i].leagueId == leagueId) return static_cast<int32_t>(i);
  return 0;
}

}  // namespace dravik
