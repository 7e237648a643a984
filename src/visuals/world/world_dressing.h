// Dresses a generated track with what a player sees: the road with its corner, boost, downhill and
// mud markings, the shaped ground, rocks and trees of its landscape, grass, water at fords, spectators,
// banners, the start arch and fences, the guide-line and edge overlays, and the weather with its sky
// dome, sun, lens flare and reflection probe. It reads the track's plan and adds one object tree
// beside the track's own; it never changes the track. Rocks, trees, grass, furniture, props and
// spectators are scenery content (scenery.h) that it places: scatter under the track's scenery
// stretches, so that their level of detail and the quality tiers switch it.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "simulation/authoring/track_generator.h"

namespace dravik {

struct WorldDressing {
  Ref<Object> root;
  Ref<Object> weather;
  int props = 0;       // rocks, trees and furniture placed
  int spectators = 0;
};

// The landscape a biome name stands for: "desert", "forest", "arctic", "jungle" (anything else: desert).
enum class Landscape { Desert, Forest, Arctic, Jungle };
Landscape LandscapeOf(const std::string& biome);

// The ground's height under a point, from the plan's terrain grid (the road's height on the road).
float GroundHeightAt(const TrackPlan& plan, float x, float z);

// A sky dome's picture, bottom to top: the ground's haze below the horizon, a bright band at it, and
// the zenith colour overhead.
std::shared_ptr<Texture> SkyGradient(Color top, Color horizon, Color bottom);

struct SkyTexture;
// A sky asset of that gradient: its picture, its background colours and its approximate colour.
std::shared_ptr<SkyTexture> GradientSky(Color top, Color horizon, Color bottom);

WorldDressing DressTrack(const TrackPlan& plan, Ref<Object> parent = {});
// The same for a track built with BuildTrackScene: its props are drawn under their own objects.
WorldDressing DressTrackScene(const TrackPlan& plan, Ref<Object> track, Ref<Object> parent = {});

}  // namespace dravik
