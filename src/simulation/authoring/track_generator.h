// Builds a whole track from a short text description: the centre line with equal segment lengths,
// road and shoulder colliders, shaped terrain, features, trigger volumes, start grid and parking.
// GenerateTrack gives the plan as plain data (for checks and pictures); BuildTrackScene turns a plan
// into scene objects under one inactive root and activates it.
//
// The description has one command a line, `#` starts a comment:
//   name N | biome B | sun PITCH | range METRES | segment METRES
//   straight LENGTH [boost=AT[:LENGTH]] [nitro=AT:LANE] [mud=AT:LENGTH:left|right] [water=AT:LENGTH]
//            [surface=AT:LENGTH] [checkpoint=AT] [enabler=AT] [marker=AT] [noise=AT:LENGTH]
//            [shaper=AT:LENGTH] [slowmo=AT:FINISH:HINT[:START]]   (AT in metres from the piece start)
//   left|right RADIUS DEGREES | crest LENGTH HEIGHT | hill LENGTH RISE | jump GAP | shortgoal
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"
#include "simulation/race_host.h"
#include "simulation/track/spline.h"
#include "simulation/track/start_grid.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"

namespace dravik {

// A jump's landing lies this many metres under its lip; its kill volume reaches up to this far under
// the landing's edge.
constexpr float JUMP_LANDING_DROP = 2.0f;
constexpr float JUMP_KILL_CLEARANCE = 1.5f;

struct TrackPlan {
  static constexpr float WIDTH = 12;           // road, metres
  static constexpr float SHOULDER = 3;         // drivable, each side
  static constexpr float RUN_OFF = 120;        // metres of road past the full goal
  static constexpr float TRIGGER_HEIGHT = 4;
  // The road mesh spans the road and both shoulders: its width over the "Width" channel.
  static constexpr float ROAD_WIDTH_MODIFIER = (WIDTH + 2 * SHOULDER) / WIDTH;

  struct Feature {
    TrackFeature::Type type = TrackFeature::Type::Undefined;
    float start = 0, end = 0;  // spline units
    int direction = 0;         // corners: 1 left, -1 right; mud: 1 right side
    bool flag = false;         // goal: the short one; unsafe: lethal
  };
  enum class TriggerKind { NitroGain, Boost, Kill, Mudpit, Slowdown, MatOverride, Enabler, Slowmo };
  struct Trigger {
    TriggerKind kind;
    float start = 0, end = 0;  // metres along the track
    float lane = 0;            // centre, metres right of the centre line
    float width = WIDTH;
    float bottom = 0;  // metres above the road (negative: below)
    float height = TRIGGER_HEIGHT;
    int side = 0;
    int finish = 0, startCondition = 0;
    FingerHint hint = FingerHint::None;
  };

  std::string name, biome = "desert";
  float sunPitch = 50;
  float dravikRange = 1.5f;
  float length = 0;  // metres
  Spline spline;
  std::vector<Feature> features;
  std::vector<Trigger> triggers;
  std::vector<Vec2> gaps;      // road-free stretches, metres along
  std::vector<Vec3> dense;     // the centre line every metre
  float gridAt = 0, parkingAt = 0;  // metres along
  std::vector<TrackSlot> grid;
  std::vector<ParkingConfig::ParkingSpot> parking;
  float killPlaneY = -30;
  std::vector<StatsOverride::Values> statsOverrides;  // car stats the track forces on a racer kind
  // Signs at the first left and right corner telling which way to swipe, and the offer to invert the
  // drift controls after repeated wrong swipes (the tutorial).
  bool driftHints = false;
  MeshShape road, terrain;

  // Loose and fixed scenery that cars can hit, all beyond the drivable shoulders: barrels inside
  // the corners' apexes (knocked over), cones beside the jump ramps (launched), boards at the
  // corners' exits (gone at a touch), boulders outside the corners and the start arch's two pillars
  // (fixed, they only sound).
  struct Prop {
    enum class Kind { Barrel, Cone, Board, Boulder, ArchPillar };
    Kind kind = Kind::Barrel;
    Vec3 position{0};  // the foot, on the ground
    float heading = 0;  // degrees about up; 0 faces +z
    float metres = 0;   // along the track
    float lateral = 0;  // metres right of the centre line
  };
  std::vector<Prop> props;
  static constexpr float PROP_CLEARANCE = WIDTH * 0.5f + SHOULDER + 0.8f;  // from any centre line

  float T(float metres) const { return length > 0 ? metres / length : 0; }
};

// Throws FailedToLoadException naming the line for text it cannot read.
TrackPlan GenerateTrack(std::string_view description);
// The name of a prop kind, which its object in the scene also bears.
const char* PropName(TrackPlan::Prop::Kind kind);
// The track's root object (with TrackRoot, TrackProperties, StatsOverride), active.
Ref<Object> BuildTrackScene(const TrackPlan& plan, Ref<Object> parent = {});

}  // namespace dravik
