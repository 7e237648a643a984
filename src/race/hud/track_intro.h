// The race intro of a built track: camera paths laid along its centre line (two over the road ahead of
// the grid, two past the cars on the grid) and the banner with the track's name. Every race scene
// builds them beside the HUD; a track without a centre line or a grid gets no paths.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "race/hud/race_intro.h"

namespace dravik {

class TrackRoot;

// The intro root with its four paths under `parent`, from the track's centre line and its grid
// anchor; none when the track cannot carry them.
Ref<RaceIntroRoot> BuildTrackIntro(Ref<Object> parent, const TrackRoot& track, Vec3 gridAnchor);

// The track-name banner, shown until just after the countdown starts; the name key is filled in once
// the game data names the track (`trackId`).
Ref<LevelName> BuildLevelName(std::string trackId, bool landscape);

}  // namespace dravik
