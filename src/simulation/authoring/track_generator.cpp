#include "simulation/authoring/track_generator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "simulation/authoring/spline_editing.h"
#include "simulation/authoring/track_analysis.h"
#include "audio/ambience.h"
#include "audio/audio_content.h"
#include "engine/physics/rigidbody.h"
#include "simulation/track/spline_object.h"
#include "simulation/track/track_authoring_data.h"
#include "simulation/track/track_props.h"
#include "simulation/track/track_lod.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/trigger_base.h"
#include "simulation/triggers/trigger_mudpit.h"
#include "simulation/triggers/trigger_slowmo.h"
#include "toolbox/core/layers.h"

namespace dravik {

namespace {
constexpr uint32_t ROAD_COLLIDER_STRIDE = 4;  // cross-sections a quarter metre apart
}  // namespace

namespace {

using Kind = TrackPlan::TriggerKind;
using FType = TrackFeature::Type;

struct Sample {
  Vec3 p;
  float heading;  // degrees, 0 along +z, positive turning right
};

struct Tracer {
  std::vector<Sample> path{{{0, 0, 0}, 0}};
  float heading = 0;
  float Along() const { return static_cast<float>(path.size() - 1); }
  Vec3 At() const { return path.back().p; }
  // One metre forward, turning by `turn` degrees and rising by `rise`.
  void Step(float turn, float rise) {
    float h0 = heading;
    heading += turn;
    float mid = (h0 + heading) * 0.5f * DEG2RAD;
    Vec3 p = At() + Vec3{std::sin(mid), 0, std::cos(mid)};
    p.y += rise;
    path.push_back({p, heading});
  }
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep)) out.push_back(part);
  return out;
}

float Number(const std::string& s, int line) {
  try {
    size_t used = 0;
    float v = std::stof(s, &used);
    if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
    return v;
  } catch (const std::exception&) {
    throw FailedToLoadException("track description line " + std::to_string(line) + ": not a number: " + s);
  }
}

TriggerSlowmo::Condition ConditionNamed(const std::string& s, int line) {
  using C = TriggerSlowmo::Condition;
  static const std::pair<const char*, C> names[] = {{"none", C::None}, {"touch", C::IsTouching}, {"boost", C::Boost},
                                                    {"nitro", C::Nitro}, {"drift", C::Drift}, {"air", C::AirControl},
                                                    {"release", C::NotTouching}, {"tap", C::Tap}};
  for (auto& [n, c] : names)
    if (s == n) return c;
  throw FailedToLoadException("track description line " + std::to_string(line) + ": unknown condition " + s);
}

FingerHint HintNamed(const std::string& s) {
  static const std::pair<const char*, FingerHint> names[] = {{"down", FingerHint::Down}, {"up", FingerHint::Up},
                                                             {"tap", FingerHint::Tap}, {"hold", FingerHint::Hold},
                                                             {"left", FingerHint::SwipeLeft}, {"right", FingerHint::SwipeRight},
                                                             {"double", FingerHint::DoubleTap}};
  for (auto& [n, h] : names)
    if (s == n) return h;
  return FingerHint::None;
}

// Metres-based plan before the spline exists.
struct Draft {
  struct F {
    FType type;
    float a, b;
    int direction = 0;
    bool flag = false;
  };
  std::vector<F> features;
  std::vector<TrackPlan::Trigger> triggers;
  std::vector<Vec2> gaps;
  std::optional<float> shortGoal;
};

void StraightOption(const std::string& key, const std::vector<std::string>& v, float base, float len, Draft& d, int line) {
  auto at = [&](size_t i) {
    if (i >= v.size()) throw FailedToLoadException("track description line " + std::to_string(line) + ": " + key + " needs more values");
    return Number(v[i], line);
  };
  auto check = [&](float a, float b) {
    if (a < 0 || b > len) throw FailedToLoadException("track description line " + std::to_string(line) + ": " + key + " lies outside its straight");
  };
  TrackPlan::Trigger t{};
  if (key == "boost") {
    // A pad is 8 m unless its length is given.
    float a = at(0), l = v.size() > 1 ? at(1) : 8;
    if (l <= 0) throw FailedToLoadException("track description line " + std::to_string(line) + ": a boost pad needs a length above 0");
    check(a, a + l);
    d.features.push_back({FType::Boost, base + a, base + a + l});
  } else if (key == "checkpoint") {
    d.features.push_back({FType::Checkpoint, base + at(0), base + at(0) + 2});
  } else if (key == "nitro") {
    t.kind = Kind::NitroGain;
    t.start = base + at(0);
    t.end = t.start + 2.5f;
    t.lane = v.size() > 1 ? at(1) : 0;
    t.width = 3;
    t.bottom = 0;
    t.height = 3;
    d.triggers.push_back(t);
  } else if (key == "marker") {
    t.kind = Kind::Boost;
    t.start = base + at(0);
    t.end = t.start + 2;
    d.triggers.push_back(t);
  } else if (key == "mud") {
    float a = at(0), l = at(1);
    check(a, a + l);
    bool right = v.size() > 2 && v[2] == "right";
    t.kind = Kind::Mudpit;
    t.start = base + a;
    t.end = base + a + l;
    t.width = TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER;
    t.lane = (right ? 1 : -1) * t.width * 0.5f;
    t.bottom = -1;
    t.height = 3;
    t.side = right ? 1 : 0;
    d.triggers.push_back(t);
    d.features.push_back({FType::Mudpit, t.start, t.end, right ? 1 : 0});
  } else if (key == "water" || key == "surface") {
    float a = at(0), l = at(1);
    check(a, a + l);
    t.kind = key == "water" ? Kind::Slowdown : Kind::MatOverride;
    t.start = base + a;
    t.end = base + a + l;
    t.width = TrackPlan::WIDTH + 2 * TrackPlan::SHOULDER;
    t.bottom = -1;
    t.height = 3;
    d.triggers.push_back(t);
  } else if (key == "enabler") {
    t.kind = Kind::Enabler;
    t.start = base + at(0);
    t.end = t.start + 3;
    t.width = TrackPlan::WIDTH + 2 * TrackPlan::SHOULDER;
    d.triggers.push_back(t);
  } else if (key == "slowmo") {
    t.kind = Kind::Slowmo;
    t.start = base + at(0);
    t.end = t.start + 3;
    t.width = TrackPlan::WIDTH + 2 * TrackPlan::SHOULDER;
    t.finish = static_cast<int>(ConditionNamed(v.size() > 1 ? v[1] : "touch", line));
    t.hint = HintNamed(v.size() > 2 ? v[2] : "");
    t.startCondition = static_cast<int>(ConditionNamed(v.size() > 3 ? v[3] : "none", line));
    d.triggers.push_back(t);
  } else if (key == "noise" || key == "shaper") {
    d.features.push_back({key == "noise" ? FType::Noise : FType::TerrainShaper, base + at(0), base + at(0) + at(1)});
  } else {
    throw FailedToLoadException("track description line " + std::to_string(line) + ": unknown option " + key);
  }
}

float SmoothStep01(float u) { return u * u * (3 - 2 * u); }

// Props beside the road, kept PROP_CLEARANCE from every part of the centre line (a bend may bring
// the road back) and out of the gaps.
void PlaceProps(TrackPlan& plan, const Draft& d) {
  using PK = TrackPlan::Prop::Kind;
  auto inGap = [&](float metres) {
    for (Vec2 g : plan.gaps)
      if (metres > g.x - 2 && metres < g.y + 2) return true;
    return false;
  };
  auto place = [&](PK kind, float metres, float lateral, float turn = 0) {
    if (metres < 0 || metres > plan.length || inGap(metres)) return;
    float t = plan.T(metres);
    Vec3 p = plan.spline.GetPoint(t);
    Vec3 dir = plan.spline.GetDirection(t);
    Vec3 flat = Normalize(Vec3{dir.x, 0, dir.z});
    Vec3 right{flat.z, 0, -flat.x};
    Vec3 at = p + right * lateral;
    float clearance = kind == PK::ArchPillar ? TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER + 0.5f : TrackPlan::PROP_CLEARANCE;
    for (Vec3 c : plan.dense) {
      Vec2 dlt{c.x - at.x, c.z - at.z};
      if (glm::dot(dlt, dlt) < clearance * clearance && std::fabs(c.y - p.y) < 6) return;
    }
    at.y = p.y - 0.4f;  // the ground beside the road lies a little under it
    float heading = std::atan2(flat.x, flat.z) * RAD2DEG + turn;
    plan.props.push_back({kind, at, heading, metres, lateral});
  };
  const float edge = TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER;
  // The start arch over the line just past the grid.
  for (int side : {-1, 1}) place(PK::ArchPillar, plan.gridAt + 6, static_cast<float>(side) * (edge + 1.2f));
  for (auto& f : d.features) {
    if (f.type == FType::Corner) {
      int inner = f.direction > 0 ? -1 : 1;  // left corners turn towards -right
      float apex = (f.a + f.b) * 0.5f;
      for (int k = 0; k < 3; ++k) place(PK::Barrel, apex + static_cast<float>(k - 1) * 1.6f, static_cast<float>(inner) * (edge + 1.4f));
      for (int k = 0; k < 3; ++k) place(PK::Board, f.b - 6 + static_cast<float>(k) * 2.5f, static_cast<float>(-inner) * (edge + 1.2f), 90);
      place(PK::Boulder, apex, static_cast<float>(-inner) * (edge + 6));
    }
  }
  for (Vec2 g : plan.gaps)
    for (int k = 0; k < 3; ++k)
      for (int side : {-1, 1}) place(PK::Cone, g.x - 28 + static_cast<float>(k) * 6, static_cast<float>(side) * (edge + 1.0f));
}

}  // namespace

const char* PropName(TrackPlan::Prop::Kind kind) {
  switch (kind) {
    case TrackPlan::Prop::Kind::Barrel: return "Barrel";
    case TrackPlan::Prop::Kind::Cone: return "Cone";
    case TrackPlan::Prop::Kind::Board: return "Board";
    case TrackPlan::Prop::Kind::Boulder: return "Boulder";
    case TrackPlan::Prop::Kind::ArchPillar: return "ArchPillar";
  }
  return "Prop";
}

TrackPlan GenerateTrack(std::string_view description) {
  TrackPlan plan;
  Tracer tr;
  Draft d;
  float segment = 10;
  std::istringstream in{std::string(description)};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto arg = [&](size_t i) {
      if (i >= w.size()) throw FailedToLoadException("track description line " + std::to_string(line) + ": " + w[0] + " needs more values");
      return Number(w[i], line);
    };
    const std::string& c = w[0];
    float base = tr.Along();
    if (c == "name") {
      plan.name = w.size() > 1 ? w[1] : "";
    } else if (c == "biome") {
      plan.biome = w.size() > 1 ? w[1] : plan.biome;
    } else if (c == "sun") {
      plan.sunPitch = Clamp(arg(1), 0, 90);
    } else if (c == "range") {
      plan.dravikRange = arg(1);
    } else if (c == "stats") {
      // stats player|bot|ghost POWER NITRO HANDLING TRACTION, each 0..1
      using Type = PlayerDetails::Type;
      std::string who = w.size() > 1 ? w[1] : "";
      Type type = who == "player" ? Type::LocalPlayer : who == "bot" ? Type::LocalBot : who == "ghost" ? Type::LocalGhost : Type::Undefined;
      if (type == Type::Undefined)
        throw FailedToLoadException("track description line " + std::to_string(line) + ": stats are for player, bot or ghost");
      float values[4];
      for (size_t i = 0; i < 4; ++i) {
        values[i] = arg(i + 2);
        if (values[i] < 0 || values[i] > 1)
          throw FailedToLoadException("track description line " + std::to_string(line) + ": stats run from 0 to 1");
      }
      plan.statsOverrides.push_back({.playerType = type, .useOverride = true, .power = values[0], .nitro = values[1],
                                     .handling = values[2], .traction = values[3]});
    } else if (c == "segment") {
      segment = std::max(5.0f, arg(1));
    } else if (c == "straight") {
      float len = arg(1);
      for (int i = 0; i < static_cast<int>(len); ++i) tr.Step(0, 0);
      for (size_t i = 2; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) throw FailedToLoadException("track description line " + std::to_string(line) + ": expected key=value");
        StraightOption(w[i].substr(0, eq), Split(w[i].substr(eq + 1), ':'), base, len, d, line);
      }
    } else if (c == "left" || c == "right") {
      float radius = arg(1), degrees = arg(2);
      if (radius < 40 || radius > 100) throw FailedToLoadException("track description line " + std::to_string(line) + ": corner radius must be 40 to 100 m");
      // The turn rate eases in and out over EASE metres, so the curvature has no jump and the
      // tightest radius is the one asked for.
      constexpr int EASE = 8;
      int arc = std::max(1, static_cast<int>(std::round(radius * degrees * DEG2RAD)));
      int metres = arc + EASE;
      float sign = c == "left" ? -1.0f : 1.0f;
      float rate = degrees / static_cast<float>(arc);
      float turned = 0;
      for (int i = 0; i < metres; ++i) {
        float ramp = std::min({1.0f, (static_cast<float>(i) + 0.5f) / EASE, (static_cast<float>(metres - i) - 0.5f) / EASE});
        float turn = i == metres - 1 ? degrees - turned : std::min(rate * ramp, degrees - turned);
        turned += turn;
        tr.Step(sign * turn, 0);
      }
      d.features.push_back({FType::Corner, base, tr.Along(), c == "left" ? 1 : -1});
    } else if (c == "crest" || c == "hill") {
      float len = arg(1), h = arg(2);
      int metres = static_cast<int>(len);
      float prev = 0;
      for (int i = 1; i <= metres; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(metres);
        float y = c == "crest" ? h * 0.5f * (1 - std::cos(2 * PI * u)) : h * SmoothStep01(u);
        tr.Step(0, y - prev);
        prev = y;
      }
      if (c == "crest") {
        d.features.push_back({FType::Uphill, base, base + len * 0.5f});
        d.features.push_back({FType::Downhill, base + len * 0.5f, base + len});
      } else {
        d.features.push_back({h > 0 ? FType::Uphill : FType::Downhill, base, base + len});
      }
    } else if (c == "jump") {
      float gap = arg(1);
      if (gap > 8) throw FailedToLoadException("track description line " + std::to_string(line) + ": gaps are at most 8 m");
      // A 12 degree ramp to a 2 m lip, the gap, and a landing DROP lower that eases back down. A car
      // held down by air control (three times the gravity) falls fast: the landing lies below the
      // lip so that it still reaches it from the speed a corner leaves it.
      constexpr float LIP = 2, DROP = JUMP_LANDING_DROP;
      // The slope eases in over ENTRY metres: a sudden 12 degree kink is a wall to a fast sphere.
      constexpr int ENTRY = 8;
      const float slope = std::tan(12 * DEG2RAD);
      float risen = 0;
      for (int i = 0; risen < LIP - 1e-4f; ++i) {
        float rise = std::min(slope * std::min(1.0f, (static_cast<float>(i) + 0.5f) / ENTRY), LIP - risen);
        risen += rise;
        tr.Step(0, rise);
      }
      float lip = tr.Along();
      // Over the gap the centre line goes straight down to the landing (no road is built there).
      int across = static_cast<int>(std::ceil(gap));
      for (int i = 0; i < across; ++i) tr.Step(0, -DROP / static_cast<float>(across));
      float land = tr.Along();
      float prev = 0;
      for (int i = 1; i <= 60; ++i) {
        float y = -(LIP - DROP) * SmoothStep01(static_cast<float>(i) / 60);
        tr.Step(0, y - prev);
        prev = y;
      }
      d.gaps.push_back({lip, land});
      // The lethal stretch starts a little past the lip: a car leaving it still touches its edge.
      d.features.push_back({FType::Unsafe, lip + 3, land, 0, true});
      d.features.push_back({FType::FeatureDisabler, lip, land});
      d.features.push_back({FType::Downhill, lip + 10, lip + 50});
      TrackPlan::Trigger kill{};
      kill.kind = Kind::Kill;
      kill.start = lip;
      kill.end = land;
      kill.width = TrackPlan::WIDTH + 2 * TrackPlan::SHOULDER + 10;
      // From just under the landing's edge down into the pit: a car that drops into the gap is put
      // back at once, before it can wedge itself against the pit's sides. Heights count from the
      // centre line over the middle of the gap.
      kill.bottom = -DROP * 0.5f - 9;
      kill.height = 9 - JUMP_KILL_CLEARANCE;
      d.triggers.push_back(kill);
    } else if (c == "drifthints") {
      plan.driftHints = true;
    } else if (c == "shortgoal") {
      d.shortGoal = tr.Along();
    } else {
      throw FailedToLoadException("track description line " + std::to_string(line) + ": unknown command " + c);
    }
  }
  float goal = tr.Along();
  if (goal < 100) throw FailedToLoadException("track description is too short");
  for (int i = 0; i < static_cast<int>(TrackPlan::RUN_OFF); ++i) tr.Step(0, 0);
  plan.length = tr.Along();
  d.features.push_back({FType::Goal, goal, goal + 2, 0, false});
  d.features.push_back({FType::Goal, d.shortGoal.value_or(goal * 0.5f), d.shortGoal.value_or(goal * 0.5f) + 2, 0, true});
  bool hasCheckpoint = std::any_of(d.features.begin(), d.features.end(), [](auto& f) { return f.type == FType::Checkpoint; });
  if (!hasCheckpoint)
    for (float share : {1.0f / 3, 2.0f / 3}) d.features.push_back({FType::Checkpoint, goal * share, goal * share + 2});
  // The road's runs between gaps carry a collider marker each.
  float runStart = 0;
  for (Vec2 g : d.gaps) {
    d.features.push_back({FType::Collider, runStart, g.x});
    runStart = g.y;
  }
  d.features.push_back({FType::Collider, runStart, plan.length});

  // Keys every `segment` metres of equal length; handles along the path's tangent, a third of a segment.
  int n = std::max(1, static_cast<int>(std::round(plan.length / segment)));
  float spacing = plan.length / static_cast<float>(n);
  auto at = [&](float s) {
    s = Clamp(s, 0, plan.length);
    size_t i = std::min(static_cast<size_t>(s), tr.path.size() - 2);
    float f = s - static_cast<float>(i);
    return Lerp(tr.path[i].p, tr.path[i + 1].p, f);
  };
  // Laid out with the editor's operations: a first segment, one appended per key, then each key
  // and its outgoing handle put in place (mirrored keys set the incoming handle to match).
  auto tangentAt = [&](float s) { return Normalize(at(s + 0.5f) - at(s - 0.5f)); };
  Spline& spline = plan.spline;
  SplineEdit::CreateInitialTrack(spline, tangentAt(0), spacing);
  for (int k = 1; k < n; ++k) SplineEdit::AddCurve(spline);
  for (int k = 0; k <= n; ++k) {
    float s = spacing * static_cast<float>(k);
    Vec3 tangent = tangentAt(s);
    SplineEdit::SetControlPoint(spline, 3 * k, at(s));
    if (k < n) SplineEdit::SetControlPoint(spline, 3 * k + 1, at(s) + tangent * (spacing / 3));
    else SplineEdit::SetControlPoint(spline, 3 * k - 1, at(s) - tangent * (spacing / 3));
  }
  spline.FindChannel(TrackSpline::CHANNEL_WIDTH)->values.assign(static_cast<size_t>(n) + 1, TrackPlan::WIDTH);
  for (auto& s : tr.path) plan.dense.push_back(s.p);

  for (auto& f : d.features) plan.features.push_back({f.type, plan.T(f.a), plan.T(f.b), f.direction, f.flag});
  std::sort(plan.features.begin(), plan.features.end(), [](auto& a, auto& b) { return a.start < b.start; });
  plan.triggers = d.triggers;
  plan.gaps = d.gaps;

  // Four grid slots staggered 3 m. Four parking spots from 65 m past the goal, 6 m apart on alternate
  // sides, handed out farthest first: a finishing car never drives past one already parked, which it
  // would knock out of its spot. Nearer, a car still braking from full speed reaches its spot abeam
  // and circles it for good.
  plan.gridAt = 30;
  float unit = 1 / (2 * plan.length);  // slot offsets count twice
  plan.grid = {{0, -0.2f}, {-3 * unit, 0.2f}, {-6 * unit, -0.6f}, {-9 * unit, 0.6f}};
  plan.parkingAt = goal + 65;
  plan.parking = {{18 * unit, 0.45f, 10}, {12 * unit, -0.45f, -10}, {6 * unit, 0.45f, 10}, {0, -0.45f, -10}};

  PlaceProps(plan, d);

  float minY = 0;
  for (auto& s : tr.path) minY = std::min(minY, s.p.y);
  plan.killPlaneY = minY - 25;

  // Road and shoulders: the centre line's strip, without the gaps.
  std::vector<float> samples;
  MeshShape strip = TessellateRoad(plan.spline, TrackPlan::ROAD_WIDTH_MODIFIER, &samples);
  auto inGap = [&](float metres) {
    for (Vec2 g : plan.gaps)
      if (metres > g.x && metres < g.y) return true;
    return false;
  };
  // The collider keeps every fourth cross-section, about a metre apart: on the tightest crest that
  // leaves the surface within a few millimetres of the spline, and a rolling sphere meets a quarter
  // of the triangles.
  std::vector<uint32_t> kept;
  for (uint32_t k = 0; k < samples.size(); k += ROAD_COLLIDER_STRIDE) kept.push_back(k);
  if (!samples.empty() && kept.back() != samples.size() - 1) kept.push_back(static_cast<uint32_t>(samples.size() - 1));
  for (uint32_t k : kept) {
    plan.road.vertices.push_back(strip.vertices[2 * k]);
    plan.road.vertices.push_back(strip.vertices[2 * k + 1]);
  }
  for (uint32_t i = 0; i + 1 < kept.size(); ++i) {
    float a = samples[kept[i]] * plan.length, b = samples[kept[i + 1]] * plan.length;
    if (inGap(a) || inGap(b) || inGap((a + b) * 0.5f)) continue;
    uint32_t v = 2 * i;
    plan.road.indices.insert(plan.road.indices.end(), {v, v + 3, v + 1, v, v + 2, v + 3});
  }

  // The road as built (the spline, which rounds the path a little) every metre: the ground follows it.
  std::vector<Vec3> road;  // not the collider: its centre line
  road.reserve(tr.path.size());
  for (size_t m = 0; m < tr.path.size(); ++m) road.push_back(plan.spline.GetPoint(plan.T(static_cast<float>(m))));

  // Terrain: a grid that lies just under the road and its shoulders, sinks into pits under the gaps
  // and rolls into the biome's hills further out.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (Vec3 p : road) {
    lo = glm::min(lo, Vec2{p.x, p.z});
    hi = glm::max(hi, Vec2{p.x, p.z});
  }
  lo -= Vec2{80};
  hi += Vec2{80};
  constexpr float CELL = 5;
  constexpr float BUCKET = 25;
  int bx = static_cast<int>((hi.x - lo.x) / BUCKET) + 1, bz = static_cast<int>((hi.y - lo.y) / BUCKET) + 1;
  std::vector<std::vector<uint32_t>> buckets(static_cast<size_t>(bx * bz));
  for (uint32_t i = 0; i < road.size(); ++i) {
    int x = static_cast<int>((road[i].x - lo.x) / BUCKET), z = static_cast<int>((road[i].z - lo.y) / BUCKET);
    buckets[static_cast<size_t>(z) * static_cast<size_t>(bx) + static_cast<size_t>(x)].push_back(i);
  }
  float amplitude = plan.biome == "arctic" ? 6 : plan.biome == "forest" ? 5 : plan.biome == "jungle" ? 7 : 3;
  int cx = static_cast<int>((hi.x - lo.x) / CELL) + 1, cz = static_cast<int>((hi.y - lo.y) / CELL) + 1;
  for (int j = 0; j <= cz; ++j)
    for (int i = 0; i <= cx; ++i) {
      Vec2 q{lo.x + static_cast<float>(i) * CELL, lo.y + static_cast<float>(j) * CELL};
      int qx = static_cast<int>((q.x - lo.x) / BUCKET), qz = static_cast<int>((q.y - lo.y) / BUCKET);
      float best = 1e9f;
      uint32_t bi = 0;
      for (int z = std::max(0, qz - 2); z <= std::min(bz - 1, qz + 2); ++z)
        for (int x = std::max(0, qx - 2); x <= std::min(bx - 1, qx + 2); ++x)
          for (uint32_t k : buckets[static_cast<size_t>(z) * static_cast<size_t>(bx) + static_cast<size_t>(x)]) {
            Vec2 dlt = Vec2{road[k].x, road[k].z} - q;
            float dd = glm::dot(dlt, dlt);
            if (dd < best) {
              best = dd;
              bi = k;
            }
          }
      float dist = std::sqrt(best);
      float roadY = best < 1e8f ? road[bi].y : 0;
      // The ground between grid points is a plane through its corners, so a vertex takes the lowest
      // road within a cell and a half beyond its nearest point: the plane then never rises through
      // the road on ramps and crests. Near a gap it drops into the pit.
      float reach = (dist + CELL * 1.5f) * (dist + CELL * 1.5f);
      float under = roadY;
      bool pit = false;
      for (int z = std::max(0, qz - 2); z <= std::min(bz - 1, qz + 2); ++z)
        for (int x = std::max(0, qx - 2); x <= std::min(bx - 1, qx + 2); ++x)
          for (uint32_t k : buckets[static_cast<size_t>(z) * static_cast<size_t>(bx) + static_cast<size_t>(x)]) {
            Vec2 dlt = Vec2{road[k].x, road[k].z} - q;
            if (glm::dot(dlt, dlt) > reach) continue;
            under = std::min(under, road[k].y);
            pit = pit || inGap(static_cast<float>(k));
          }
      under -= 0.4f;
      if (pit) under = std::min(under, roadY - 10);
      float wild = (PerlinNoise(q.x * 0.012f, q.y * 0.012f) - 0.3f) * amplitude * 2;
      float f = SmoothStep01(Clamp01((dist - (TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER + 4)) / 45));
      plan.terrain.vertices.push_back({q.x, under + wild * f, q.y});
    }
  auto id = [&](int i, int j) { return static_cast<uint32_t>(j * (cx + 1) + i); };
  for (int j = 0; j < cz; ++j)
    for (int i = 0; i < cx; ++i) {
      plan.terrain.indices.insert(plan.terrain.indices.end(), {id(i, j), id(i, j + 1), id(i + 1, j)});
      plan.terrain.indices.insert(plan.terrain.indices.end(), {id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
    }
  return plan;
}

namespace {

template <class T>
Ref<T> AddFeature(Ref<Object> parent, const char* name, const TrackPlan::Feature& f) {
  auto o = Object::Create(name, parent);
  auto c = o->Add<T>();
  c->SetRange(f.start, f.end);
  TrackFeatureGenerator::GeneratedFeatures().push_back(c);
  return c;
}

struct PropBuild {
  Vec3 size;  // the collider, metres
  float mass;  // 0: fixed
  PhysicsProp::ReactType react;
  const char* material;  // impact sounds
};

PropBuild BuildOf(TrackPlan::Prop::Kind kind) {
  using PK = TrackPlan::Prop::Kind;
  using R = PhysicsProp::ReactType;
  switch (kind) {
    case PK::Barrel: return {{0.8f, 1.0f, 0.8f}, 20, R::Collide, "metal"};
    case PK::Cone: return {{0.45f, 0.75f, 0.45f}, 3, R::Launch, "soft"};
    case PK::Board: return {{2.0f, 1.2f, 0.15f}, 8, R::Hide, "wood"};
    case PK::Boulder: return {{2.2f, 1.6f, 2.2f}, 0, R::Undefined, "hard"};
    case PK::ArchPillar: return {{0.7f, 6.4f, 0.7f}, 0, R::Undefined, "metal"};
  }
  return {{1, 1, 1}, 0, R::Undefined, "hard"};
}

// One prop: its collider centred half its height above the foot, a "Visual" child at the foot for
// the dressing to draw, its impact sounds, and a body and PhysicsProp when it is loose.
void BuildProp(const TrackPlan::Prop& p, Ref<Object> parent) {
  PropBuild b = BuildOf(p.kind);
  auto o = Object::Create(PropName(p.kind), parent);
  o->SetLayer(Layers::LayerObstacles());
  o->SetPositionAndRotation(p.position + Vec3{0, b.size.y * 0.5f, 0}, AngleAxis(p.heading, axis::UP));
  auto box = o->Add<BoxCollider>();
  box->SetSize(b.size);
  auto visual = Object::Create("Visual", o);
  visual->SetLocalPosition({0, -b.size.y * 0.5f, 0});
  o->Add<EnvironmentImpactSounds>(PropImpact(b.material, 2, "light"), PropImpact(b.material, 8, "medium"),
                                  PropImpact(b.material, 16, "heavy"));
  if (b.mass <= 0) {
    o->Add<StaticProp>();
    return;
  }
  box->SetTrigger(b.react != PhysicsProp::ReactType::Collide);
  auto body = o->Add<Rigidbody>();
  body->SetMass(b.mass);
  body->SetUseGravity(false);  // standing still until a car hits it
  body->SetAngularDrag(0.5f);
  auto prop = o->Add<PhysicsProp>();
  prop->reactType = b.react;
  prop->visualRoot = visual;
}

// Each landscape ends its races on the podium of its own menu diorama: "diorama_Arctic" for "arctic".
std::string DioramaAddress(std::string biome) {
  if (biome.empty()) biome = "desert";
  biome[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(biome[0])));
  return "diorama_" + biome;
}

}  // namespace

Ref<Object> BuildTrackScene(const TrackPlan& plan, Ref<Object> parent) {
  auto root = Object::CreateInactive(plan.name.empty() ? "Track" : plan.name, parent);
  auto trackRoot = root->Add<TrackRoot>();
  trackRoot->SetKillPlane(true, plan.killPlaneY);
  auto props = root->Add<TrackProperties>();
  props->dravikRange = plan.dravikRange;
  props->sunPitch = plan.sunPitch;
  props->biome = plan.biome;
  props->dioramaSceneAddress = DioramaAddress(plan.biome);
  props->defaultSurfaceMaterial = plan.biome == "arctic" ? MaterialType::Snow : plan.biome == "desert" ? MaterialType::Sand : MaterialType::Dirt;
  root->Add<StatsOverride>()->overrides = plan.statsOverrides;

  auto splineObject = Object::Create("Spline", root);
  auto spline = splineObject->Add<TrackSpline>();
  spline->Edit() = plan.spline;

  auto features = Object::Create(std::string(TrackRoot::FEATURES_NAME), root);
  TrackFeatureGenerator::GeneratedFeatures().clear();
  for (auto& f : plan.features) {
    switch (f.type) {
      case FType::Corner: {
        auto c = AddFeature<TrackCorner>(features, "Corner", f);
        c->direction = f.direction > 0 ? TrackCorner::Direction::Left : TrackCorner::Direction::Right;
        break;
      }
      case FType::Boost:
        AddFeature<TrackBoost>(features, "Boost", f);
        break;
      case FType::Downhill:
        AddFeature<TrackDownhill>(features, "Downhill", f);
        break;
      case FType::Uphill:
        AddFeature<TrackUphill>(features, "Uphill", f);
        break;
      case FType::Mudpit: {
        auto m = AddFeature<TrackMudpit>(features, "Mudpit", f);
        m->side = f.direction > 0 ? TrackMudpit::Side::Right : TrackMudpit::Side::Left;
        m->mudpitWidth = Curve::Constant(0);
        break;
      }
      case FType::Goal:
        AddFeature<TrackGoal>(features, f.flag ? "GoalShort" : "Goal", f);
        break;
      case FType::Checkpoint:
        AddFeature<TrackCheckpoint>(features, "Checkpoint", f);
        break;
      case FType::Unsafe: {
        auto u = AddFeature<TrackUnsafe>(features, "Unsafe", f);
        u->isLethal = f.flag;
        u->respawnOffset = plan.T(8);  // lands the car 8 m past the gap
        break;
      }
      case FType::FeatureDisabler:
        AddFeature<TrackDisabler>(features, "Disabler", f);
        break;
      case FType::Collider:
        AddFeature<TrackCollider>(features, "RoadRun", f);
        break;
      case FType::Noise:
        AddFeature<TrackNoise>(features, "Noise", f);
        break;
      case FType::TerrainShaper:
        AddFeature<TrackTerrainShaper>(features, "TerrainShaper", f);
        break;
      case FType::Undefined:
        break;
    }
  }

  int triggerLayer = Layers::NameToLayer("Triggers");
  auto triggers = Object::Create(std::string(TrackRoot::TRIGGERS_NAME), root);
  for (auto& t : plan.triggers) {
    float mid = plan.T((t.start + t.end) * 0.5f);
    Vec3 p = plan.spline.GetPoint(mid);
    Vec3 dir = plan.spline.GetDirection(mid);
    Vec3 right = plan.spline.GetTrackRight(mid, dir);
    Vec3 flat = Normalize(Vec3{dir.x, 0, dir.z});
    auto o = Object::Create("Trigger", triggers);
    if (triggerLayer >= 0) o->SetLayer(triggerLayer);
    o->SetPositionAndRotation(p + right * t.lane + axis::UP * (t.bottom + t.height * 0.5f), LookRotation(flat, axis::UP));
    auto box = o->Add<BoxCollider>();
    box->SetSize({t.width, t.height, std::max(2.0f, t.end - t.start)});
    box->SetTrigger(true);
    switch (t.kind) {
      case Kind::NitroGain:
        o->SetName("NitroPickup");
        o->Add<TriggerNitroGain>()->singleUse = true;
        break;
      case Kind::Boost:
        o->SetName("BoostMarker");
        o->Add<TriggerBoost>();
        break;
      case Kind::Kill:
        o->SetName("Kill");
        o->Add<TriggerKill>();
        break;
      case Kind::Mudpit:
        o->SetName("Mudpit");
        o->Add<TriggerMudpit>();
        // The wheels in it stand on deep mud: spray, sounds and dirt follow.
        o->Add<TriggerMatOverride>()->materialOverride = MaterialType::DeepMud;
        break;
      case Kind::Slowdown: {
        o->SetName("Water");
        auto s = o->Add<TriggerSlowdown>();
        s->type = TriggerSlowdown::SlowdownType::Water;
        s->modifier = 0.5f;
        s->materialOverride = MaterialType::Water;
        break;
      }
      case Kind::MatOverride:
        o->SetName("Surface");
        o->Add<TriggerMatOverride>()->materialOverride = plan.biome == "arctic" ? MaterialType::DeepSnow : MaterialType::Sand;
        break;
      case Kind::Enabler: {
        o->SetName("Scenery");
        auto scenery = Object::Create("SceneryGroup", root);
        auto e = o->Add<TriggerEnabler>();
        e->enabledObjects = {scenery};
        e->revertOnExit = false;
        break;
      }
      case Kind::Slowmo: {
        o->SetName("Slowmo");
        auto s = o->Add<TriggerSlowmo>();
        s->finishCondition = static_cast<TriggerSlowmo::Condition>(t.finish);
        s->triggerCondition = static_cast<TriggerSlowmo::Condition>(t.startCondition);
        s->fingerMode = t.hint;
        s->checkFeedback = true;
        break;
      }
    }
  }

  int roadLayer = Layers::NameToLayer("Road"), terrainLayer = Layers::NameToLayer("Terrain");
  auto road = Object::Create("Road", root);
  if (roadLayer >= 0) road->SetLayer(roadLayer);
  road->Add<MeshCollider>()->SetMesh(plan.road);
  RoadMeshProperties roadSettings;
  roadSettings.widthModifier = TrackPlan::ROAD_WIDTH_MODIFIER;
  road->Add<RoadMeshSerializable>()->Initialize(roadSettings);
  auto terrain = Object::Create("Terrain", root);
  if (terrainLayer >= 0) terrain->SetLayer(terrainLayer);
  terrain->Add<MeshCollider>()->SetMesh(plan.terrain);
  terrain->Add<TerrainPatch>()->Set(TerrainPatch::PatchType::Foreground, 0, 0);
  // The ground was shaped along the road as built.
  terrain->Add<TerrainSpline>()->Edit() = plan.spline;

  // Scenery stretches, each switched on by its level of detail while the player is within
  // SCENERY_WINDOW metres along the track; the track's dressing hangs under them.
  constexpr float SCENERY_STRETCH = 250, SCENERY_WINDOW = 350;
  auto scenery = Object::Create("Scenery", root);
  root->Add<MasterLODNode>()->lodPrebapParents = {scenery};
  for (float at = 0; at < plan.length; at += SCENERY_STRETCH) {
    auto stretch = Object::Create("Stretch", scenery);
    stretch->SetPosition(plan.spline.GetPoint(plan.T(at + SCENERY_STRETCH * 0.5f)));
    auto dressing = Object::Create("Dressing", stretch);
    auto lod = stretch->Add<TrackLOD>();
    lod->lods.push_back({true, plan.T(SCENERY_WINDOW), {}, {dressing}});
  }

  // The sound of the place: spots in the trees or on the ridges beside the road, one every scenery
  // stretch, the start line, and the water crossings.
  TrackSoundSpots sounds;
  int side = 1;
  for (float at = SCENERY_STRETCH * 0.5f; at < plan.length; at += SCENERY_STRETCH, side = -side) {
    float t = plan.T(at);
    sounds.roadside.push_back(plan.spline.GetPoint(t) +
                              plan.spline.GetTrackRight(t) * (30.0f * static_cast<float>(side)) + axis::UP * 6.0f);
  }
  float startT = plan.T(plan.gridAt);
  sounds.start = plan.spline.GetPoint(startT);
  sounds.startRight = plan.spline.GetTrackRight(startT);
  for (const auto& trigger : plan.triggers)
    if (trigger.kind == TrackPlan::TriggerKind::Slowdown && trigger.end > trigger.start) {
      float t = plan.T((trigger.start + trigger.end) * 0.5f);
      sounds.water.push_back(plan.spline.GetPoint(t) + plan.spline.GetTrackRight(t) * 12.0f);
    }
  AddTrackAmbience(root, plan.biome, sounds);

  auto propsObject = Object::Create("Props", root);
  for (auto& p : plan.props) BuildProp(p, propsObject);

  auto gridObject = Object::Create("StartingGrid", root);
  gridObject->SetPosition(plan.spline.GetPoint(plan.T(plan.gridAt)));
  gridObject->Add<StartingGridConfig>()->positions = plan.grid;
  auto parkingObject = Object::Create("Parking", root);
  parkingObject->SetPosition(plan.spline.GetPoint(plan.T(plan.parkingAt)));
  parkingObject->Add<ParkingConfig>()->positions = plan.parking;

  root->SetActive(true);
  return root;
}

}  // namespace dravik
