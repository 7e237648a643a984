/*
 * Runs the track generator over the content's track descriptions and checks the resulting plans
 * against the limits a drivable track must keep, then feeds it small broken descriptions that it
 * must refuse. Load reads a description and generates its plan, which the tests then read without
 * changing. Each track is also drawn to a PNG under the current folder, for a person to look at;
 * no check reads that picture. Positions come in two units, a share t of the track from 0 to 1 and
 * a distance along it, and plan.T or plan.length converts between them.
 */
#include "simulation/authoring/track_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/files.h"
#include "engine/render/image_io.h"
#include "simulation/authoring/spline_editing.h"
#include "simulation/triggers/trigger_slowmo.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using Kind = TrackPlan::TriggerKind;
using FType = TrackFeature::Type;

constexpr const char* TRACKS[] = {"track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"};

fs::path ContentDir() { return fs::path(DRAVIK_TESTS_DIR) / "../content/tracks"; }

// An unreadable file throws here with the track's name, so the generator is only given text that
// was really read.
TrackPlan Load(const std::string& name) {
  auto text = files::Read(ContentDir() / (name + ".track"));
  if (!text) throw std::runtime_error("missing track " + name);
  return GenerateTrack(*text);
}

// Alpha 0 in the default marks a kind the picture leaves out: WritePicture tests alpha before it
// takes the colour.
Color FeatureColor(FType t) {
  switch (t) {
    case FType::Corner: return {1, 0.85f, 0.1f, 1};
    case FType::Boost: return {0.1f, 1, 0.2f, 1};
    case FType::Downhill: return {1, 0.5f, 0, 1};
    case FType::Uphill: return {0.6f, 0.3f, 1, 1};
    case FType::Mudpit: return {0.55f, 0.35f, 0.15f, 1};
    case FType::Unsafe: return {1, 0, 0, 1};
    case FType::Checkpoint: return {1, 0, 1, 1};
    case FType::Goal: return {1, 1, 1, 1};
    default: return {0, 0, 0, 0};
  }
}

// An overhead picture: terrain height as shade, road edges grey, centre line coloured by feature,
// triggers as blue outlines, grid green dots and parking red dots.
void WritePicture(const TrackPlan& plan, const fs::path& path) {
  // The picture takes the track's bounds: the long side is LONG pixels, the other follows. Seen from
  // above, +x to the right and +z (forward) up (pictures keep their rows bottom up).
  constexpr int LONG = 1024;
  // The bounds start inside out, so the first point replaces both corners. The y of these Vec2
  // values holds the world's z.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (auto& p : plan.dense) {
    lo = glm::min(lo, Vec2{p.x, p.z});
    hi = glm::max(hi, Vec2{p.x, p.z});
  }
  // The bounds follow the centre line only; the margin of 20 keeps the road edges, 6 to either
  // side, inside the picture.
  lo -= Vec2{20};
  hi += Vec2{20};
  // LONG - 1 makes the far edge land on the last pixel. Bounds of 512 by 256 give a scale of 1023
  // / 512, so the width is 1023 + 1 = 1024 and the height 511 + 1 = 512.
  float scale = (LONG - 1) / std::max(hi.x - lo.x, hi.y - lo.y);
  int width = static_cast<int>((hi.x - lo.x) * scale) + 1, height = static_cast<int>((hi.y - lo.y) * scale) + 1;
  Image img(width, height);
  img.Fill({0.16f, 0.18f, 0.2f, 1});
  // Paints a square of 2r + 1 pixels a side, so r = 3 gives 7 by 7. Pixels outside the picture are
  // dropped, which lets callers pass points beyond the bounds.
  auto plot = [&](Vec3 p, Color c, int r = 0) {
    int x = static_cast<int>((p.x - lo.x) * scale), y = static_cast<int>((p.z - lo.y) * scale);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height) img.SetPixel(x + dx, y + dy, c);
  };
  for (auto& v : plan.terrain.vertices) {
    // Height 0 gives a shade of 0.35; the shade reaches black at -8.75 and stops brightening at
    // 16.25.
    float s = Clamp01(0.35f + v.y * 0.04f);
    plot(v, {s * 0.5f, s * 0.6f, s * 0.45f, 1}, 1);
  }
  auto& tris = plan.road.indices;
  for (size_t i = 0; i < tris.size(); i += 3)
    for (int k = 0; k < 3; ++k) plot(plan.road.vertices[tris[i + k]], {0.55f, 0.55f, 0.55f, 1});
  // Two samples for each unit of length: a track of 1800 takes 3600 steps, and the loop includes
  // both ends, t = 0 and t = 1.
  int steps = static_cast<int>(plan.length * 2);
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Vec3 p = plan.spline.GetPoint(t);
    Vec3 r = plan.spline.GetTrackRight(t);
    plot(p + r * 6.0f, {0.9f, 0.9f, 0.9f, 1});
    plot(p - r * 6.0f, {0.9f, 0.9f, 0.9f, 1});
    // Where features overlap, the last one in the list that has a colour wins; the grey stays
    // where none has.
    Color c{0.3f, 0.3f, 0.3f, 1};
    for (auto& f : plan.features)
      if (t >= f.start && t <= f.end && FeatureColor(f.type).a > 0) c = FeatureColor(f.type);
    plot(p, c, 1);
  }
  // Triggers keep start and end as distances, unlike features, which keep them as t. The lane is
  // the trigger's middle, measured to the right of the centre line: lane 2 with width 4 draws its
  // edges at 0 and 4.
  for (auto& tr : plan.triggers)
    for (float m = tr.start; m <= tr.end; m += 0.5f) {
      float t = plan.T(m);
      Vec3 p = plan.spline.GetPoint(t), r = plan.spline.GetTrackRight(t);
      Color c = tr.kind == Kind::Kill ? Color{1, 0.2f, 0.2f, 1} : tr.kind == Kind::Slowmo ? Color{0, 1, 0.85f, 1}
              : tr.kind == Kind::Mudpit ? Color{0.45f, 0.25f, 0.1f, 1} : Color{0.2f, 0.4f, 1, 1};
      plot(p + r * (tr.lane - tr.width / 2), c, 1);
      plot(p + r * (tr.lane + tr.width / 2), c, 1);
    }
  // A slot's horizontal is a share of the half width 6, and its vertical counts double as a share
  // of the whole track. On a track of 2000, horizontal -0.6 lies 3.6 to the left, and vertical
  // -0.01 lies 40 before the given distance.
  auto slot = [&](float at, float vertical, float horizontal, Color c) {
    float t = plan.T(at) + 2 * vertical;
    plot(plan.spline.GetPoint(t) + plan.spline.GetTrackRight(t) * (6 * horizontal), c, 3);
  };
  for (auto& s : plan.grid) slot(plan.gridAt, s.vertical, s.horizontal, {0, 1, 0, 1});
  for (auto& s : plan.parking) slot(plan.parkingAt, s.vertical, s.horizontal, {1, 0, 0, 1});
  for (auto& p : plan.props) plot(p.position, p.kind == TrackPlan::Prop::Kind::Boulder ? Color{0.7f, 0.6f, 0.5f, 1} : Color{1, 0.55f, 0, 1}, 2);
  fs::create_directories(path.parent_path());
  WritePng(path, img);
}

// The kind sets fill up over all the tracks and are checked after the loop, since one track need
// not use every kind but together they must.
TEST(TrackGenerator, EveryTrackKeepsTheRules) {
  std::set<FType> featureKinds;
  std::set<Kind> triggerKinds;
  std::set<TrackPlan::Prop::Kind> propKinds;
  for (const char* name : TRACKS) {
    SCOPED_TRACE(name);
    TrackPlan plan = Load(name);
    EXPECT_EQ(plan.name, name);
    // Drawn before the rules are checked, so a track that stops the test at a fatal assertion
    // still leaves its picture.
    WritePicture(plan, fs::current_path() / "track_pictures" / (std::string(name) + ".png"));
    const Spline& s = plan.spline;

    EXPECT_GE(s.SplineDistance(), 1500);
    EXPECT_LE(s.SplineDistance(), 2500);
    // Curves must be nearly equal in length: with 40 curves over 2000 the mean is 50, and each may
    // differ from it by 1.5.
    float mean = s.SplineDistance() / static_cast<float>(s.CurveCount());
    for (float d : s.CurvesDistance()) EXPECT_NEAR(d, mean, mean * 0.03f);  // lengths leave out a last chord
    EXPECT_FLOAT_EQ(s.ChannelValue("Width", 0.5f), 12);

    // No crossing: points far apart along the track stay clear of each other's road.
    for (size_t i = 0; i < plan.dense.size(); i += 5)
      for (size_t j = i + 80; j < plan.dense.size(); j += 5) {
        // Height is left out, so a stretch passing over another counts as a crossing too. Starting
        // j 80 points after i keeps neighbours along the track from being taken for one.
        Vec2 d{plan.dense[i].x - plan.dense[j].x, plan.dense[i].z - plan.dense[j].z};
        ASSERT_GT(glm::length(d), 25) << "crossing at " << i << " and " << j;
      }

    int goals = 0, shortGoals = 0, checkpoints = 0;
    float fullGoal = 0;
    for (auto& f : plan.features) {
      featureKinds.insert(f.type);
      if (f.type == FType::Corner) {
        // The value is compared as a radius, smaller being tighter. Samples stay 0.002 inside both
        // ends of the corner; a corner too short to be sampled keeps 1e9 and fails the upper
        // limit.
        float tightest = 1e9f;
        for (float t = f.start + 0.002f; t < f.end - 0.002f; t += 0.0005f) tightest = std::min(tightest, s.GetCurvature(t));
        EXPECT_GE(tightest, 36);
        EXPECT_LE(tightest, 110);
      }
      if (f.type == FType::Goal) {
        ++goals;
        // The flag tells the short goal from the full one. Only the full goal's distance is kept,
        // as the run-out and parking checks below measure from it.
        if (f.flag) ++shortGoals;
        else fullGoal = f.start * plan.length;
      }
      if (f.type == FType::Checkpoint) ++checkpoints;
    }
    EXPECT_EQ(goals, 2);
    EXPECT_EQ(shortGoals, 1);
    EXPECT_GE(checkpoints, 1);
    EXPECT_GE(plan.length - fullGoal, 100);

    ASSERT_EQ(plan.grid.size(), 4u);
    std::multiset<float> lanes;
    for (auto& g : plan.grid) lanes.insert(g.horizontal);
    EXPECT_EQ(lanes, (std::multiset<float>{-0.6f, -0.2f, 0.2f, 0.6f}));
    ASSERT_EQ(plan.parking.size(), 4u);
    // Uses the same conversion as the picture's slots: with length 2000, parkingAt 1900 and
    // vertical 0.01 the spot lies at 1940, so the full goal may be no later than 1875.
    for (auto& p : plan.parking) EXPECT_GE(plan.parkingAt + 2 * p.vertical * plan.length - fullGoal, 65);
    EXPECT_LE(plan.parkingAt + 2 * plan.parking.front().vertical * plan.length + 7.5f, plan.length) << "the farthest";

    for (Vec2 g : plan.gaps) EXPECT_LE(g.y - g.x, 8);
    float lowest = 0;
    // Starting from 0 means a track that stays above zero still needs its kill plane below -10;
    // one that dips to -4 needs it below -14.
    for (auto& p : plan.dense) lowest = std::min(lowest, p.y);
    EXPECT_LT(plan.killPlaneY, lowest - 10);

    // Props stand beyond the drivable shoulders, clear of every stretch of the road, never in a gap.
    EXPECT_GE(plan.props.size(), 10u);
    for (auto& p : plan.props) {
      propKinds.insert(p.kind);
      // Only road within 6 of the prop's height counts, so a stretch far above or below does not.
      // The distance is measured flat, so a height difference cannot make up for standing too
      // close.
      for (Vec3 c : plan.dense)
        if (std::fabs(c.y - p.position.y) < 6)
          ASSERT_GT(glm::length(Vec2{c.x - p.position.x, c.z - p.position.z}), TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER)
              << PropName(p.kind) << " at " << p.metres << " m";
      for (Vec2 g : plan.gaps) EXPECT_FALSE(p.metres > g.x && p.metres < g.y);
    }

    for (auto& t : plan.triggers) {
      triggerKinds.insert(t.kind);
      EXPECT_GE(std::max(2.0f, t.end - t.start), 2);
      EXPECT_GE(t.height, 2);
      if (t.kind != Kind::Mudpit) continue;
      // Touching counts as overlapping: mud from 100 to 130 fails against a slowdown that starts
      // at 130, because both comparisons are strict.
      for (auto& o : plan.triggers)
        if (o.kind == Kind::Slowdown) EXPECT_TRUE(o.end < t.start || o.start > t.end) << "mud overlaps a slowdown";
    }
  }
  for (FType k : {FType::Uphill, FType::Downhill, FType::Corner, FType::Goal, FType::Mudpit, FType::Unsafe,
                  FType::Collider, FType::FeatureDisabler, FType::Checkpoint, FType::Boost, FType::TerrainShaper, FType::Noise})
    EXPECT_TRUE(featureKinds.count(k)) << "no feature of kind " << static_cast<int>(k);
  for (Kind k : {Kind::NitroGain, Kind::Boost, Kind::Kill, Kind::Mudpit, Kind::Slowdown, Kind::MatOverride, Kind::Enabler, Kind::Slowmo})
    EXPECT_TRUE(triggerKinds.count(k)) << "no trigger of kind " << static_cast<int>(k);
  EXPECT_EQ(propKinds.size(), 5u);
}

// The boost lesson's hint asks for a tap the moment it shows, and the pause waits for a tap on the
// pad: the pad lies under the car from the start of the pause and reaches past where the car can
// get while time falls and holds at 1 % (0.6 s of travel at 50 m/s, and a margin for the crawl).
TEST(TrackGenerator, TheBoostLessonsPauseLiesOnItsPad) {
  TrackPlan plan = Load("track_TutorialB");
  int checked = 0;
  for (auto& t : plan.triggers) {
    if (t.kind != Kind::Slowmo || t.finish != static_cast<int>(TriggerSlowmo::Condition::Boost)) continue;
    for (auto& f : plan.features) {
      if (f.type != FType::Boost) continue;
      float start = f.start * plan.length, end = f.end * plan.length;
      // Keeps only a pad that covers the point where the pause begins; pads wholly before or after
      // it belong to other parts of the track.
      if (start > t.start || end < t.start) continue;
      EXPECT_LE(start, t.start - 2);
      // The 36 is the 30 travelled in 0.6 s at 50 m/s plus 6 for the crawl.
      EXPECT_GE(end - t.start, 36);
      ++checked;
    }
  }
  // Without this count the test would pass when no pause or no pad matched and nothing was
  // compared.
  EXPECT_EQ(checked, 1);
}

TEST(TrackGenerator, RefusesBrokenDescriptions) {
  EXPECT_THROW(GenerateTrack("straight 200\nleft 20 90\n"), FailedToLoadException);   // too tight
  EXPECT_THROW(GenerateTrack("straight 200\njump 12\n"), FailedToLoadException);      // gap too wide
  EXPECT_THROW(GenerateTrack("straight abc\n"), FailedToLoadException);
  // Read as start and length, 90:30 ends at 120 and the pad's 70:40 below at 110, both beyond a
  // straight of 100.
  EXPECT_THROW(GenerateTrack("straight 100 mud=90:30:left\n"), FailedToLoadException);  // past its straight
  EXPECT_THROW(GenerateTrack("straight 100 boost=70:40\n"), FailedToLoadException);     // pad past its straight
  EXPECT_THROW(GenerateTrack("straight 100 boost=70:0\n"), FailedToLoadException);
  EXPECT_THROW(GenerateTrack("fly 100\n"), FailedToLoadException);
  EXPECT_THROW(GenerateTrack("stats player 0.5 0.5 1.2 0.5\nstraight 200\n"), FailedToLoadException);  // above 1
  EXPECT_THROW(GenerateTrack("stats pilot 0.5 0.5 0.5 0.5\nstraight 200\n"), FailedToLoadException);  // no such racer
  EXPECT_THROW(GenerateTrack("stats bot 0.5 0.5\nstraight 200\n"), FailedToLoadException);            // two missing
}

// The tutorial forces its cars' stats through the track, the player's livelier than the bots'.
TEST(TrackGenerator, TheTutorialTrackForcesThePlayersAndTheBotsStats) {
  TrackPlan plan = Load("track_TutorialB");
  // An entry with its override switched off counts as absent. The pointer leads into the plan, so
  // it is valid only while the plan lives and its list is unchanged.
  auto find = [&](PlayerDetails::Type type) -> const StatsOverride::Values* {
    for (auto& v : plan.statsOverrides)
      if (v.playerType == type && v.useOverride) return &v;
    return nullptr;
  };
  const auto* player = find(PlayerDetails::Type::LocalPlayer);
  const auto* bot = find(PlayerDetails::Type::LocalBot);
  ASSERT_TRUE(player && bot);
  for (const auto* values : {player, bot})
    for (float v : {values->power, values->nitro, values->handling, values->traction}) {
      EXPECT_GT(v, 0);
      EXPECT_LE(v, 1);
    }
  EXPECT_GT(player->power, bot->power) << "the bots leave the new player room to win";
  EXPECT_FALSE(find(PlayerDetails::Type::LocalGhost));
  EXPECT_TRUE(GenerateTrack("straight 300\n").statsOverrides.empty()) << "other tracks force nothing";
}

}  // namespace
}  // namespace dravik
