// The race intro of a built track: camera paths laid along its centre line (two over the road ahead of
// the grid, two past the cars on the grid) and the banner with the track's name. Every race scene
// builds them beside the HUD, the development HUD scene its banner; a track without a centre line or a
// grid gets no paths.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "race/hud/race_intro.h"

namespace dravik {

class TrackRoot;

// One point of an intro path: where the camera stands and what it looks at, in world metres.
struct IntroShot {
  Vec3 at, look;
};

// A camera path of `type` under `root`, `duration` seconds through its shots.
void AddIntroPath(Ref<Object> root, RaceIntroPath::Type type, float duration, const std::vector<IntroShot>& shots);

// The intro root with its four paths under `parent`, from the track's centre line and its grid
// anchor; none when the track cannot carry them.
Ref<RaceIntroRoot> BuildTrackIntro(Ref<Object> parent, const TrackRoot& track, Vec3 gridAnchor);

// The track-name banner, shown until just after the countdown starts; the name key is filled in once
// the game data names the track (`trackId`).
Ref<LevelName> BuildLevelName(std::string trackId, bool landscape);

// The same banner with a fixed title, for a circuit the game data does not list.
Ref<LevelName> BuildLevelBanner(std::string title, bool landscape);

}  // namespace dravik
