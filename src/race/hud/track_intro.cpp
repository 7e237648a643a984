/*
 * Lays the camera paths of the race intro along a track's centre line and builds the banner that
 * names the track. BuildTrackIntro measures the line, finds the grid on it and hands AddIntroPath
 * its shots, which CentreLine places by metres from the grid and by half widths to the side. The
 * banner either gets a fixed title at once or a component that checks each frame until the game
 * data is loaded.
 */
#include "race/hud/track_intro.h"

#include <algorithm>
#include <vector>

#include "data/static/track.h"
#include "engine/ui/theme.h"
#include "online/login_manager.h"
#include "race/hud/gameplay_ui_root.h"
#include "simulation/track/track_root.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {
namespace {

constexpr float MIN_LENGTH = 60;  // metres; shorter centre lines get no intro

// Places along the centre line, `metres` from the grid, lifted and moved aside.
class CentreLine {
 public:
  CentreLine(const TrackRoot& track, float gridT, float length) : track(track), gridT(gridT), length(length) {}

  // Metres become a share of the line: with a length of 1000 and gridT 0.1, 50 metres give 0.15.
  // Places past either end stay at that end and do not wrap round, so -150 metres give 0. The
  // length must not be zero, which BuildTrackIntro ensures through MIN_LENGTH.
  SplineReadout At(float metres) const { return track.Read(std::clamp(gridT + metres / length, 0.0f, 1.0f)); }
  // A positive side lies to the right of the line. The height goes along the fixed up axis, so a
  // banked road does not tilt it.
  Vec3 Point(float metres, float side, float height) const {
    auto r = At(metres);
    return r.point + r.right * side + axis::UP * height;
  }
  // Measured at the grid only. The floor of 2 metres keeps the side offsets from shrinking to
  // nothing where the reading is very narrow.
  float HalfWidth() const { return std::max(At(0).halfWidth, 2.0f); }

 private:
  const TrackRoot& track;
  float gridT, length;
};

// Fills the banner with the track's name once the game data is there.
class LevelNameText final : public Component {
 public:
  std::string trackId;
  Ref<TextLocalized> text;

  void Update() override {
    if (done || !text || !LoginManager::HasInstance()) return;
    const auto& data = LoginManager::Instance()->StaticData();
    if (!data.Initialized()) return;
    // Set before the lookup, so that is made only once: a track that is missing or has no name key
    // hides the banner and is not searched for again.
    done = true;
    const auto* track = data.Blob().GetDataWithID<DataTrack>(trackId);
    if (track && !track->localizationKey.empty())
      text->SetTag(track->localizationKey);
    else if (auto banner = Owner().Get<LevelName>(); banner && banner->levelNameRoot)
      banner->levelNameRoot->SetActive(false);
  }

 private:
  bool done = false;
};

struct Banner {
  Ref<LevelName> name;
  Ref<ui::Text> title;
};

Banner MakeBanner(std::string title, bool landscape) {
  auto canvas = ui::Node::Root("LevelName", GameplayUIRoot::SORTING_ORDER - 1);
  auto banner = theme::Card(canvas, "Banner", Color::Rgb(0x161c26, 0.85f));
  banner.Free().Anchor(ui::Align::Top).Pivot(0.5f, 1).Size(760, 130).At(0, landscape ? -60 : -230);
  banner.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto row = banner.Row("Row", {.gap = theme::GAP, .align = ui::Align::Center, .stretch = false});
  row.Fill();
  theme::IconLabel(row, "Icon", theme::Icon::Trophy, 64, theme::palette::ACCENT);
  auto text = row.Literal("Title", std::move(title), theme::HeadingStyle()).Size(520, 100);
  auto name = canvas.With<LevelName>();
  // The card is what gets hidden, not the canvas, so the components on the canvas object stay
  // active.
  name->levelNameRoot = banner.Obj();
  return {name, text};
}

}  // namespace

void AddIntroPath(Ref<Object> root, RaceIntroPath::Type type, float duration, const std::vector<IntroShot>& shots) {
  auto object = Object::Create(type == RaceIntroPath::Type::Cars ? "CarsPath" : "EnvironmentPath", root);
  auto path = object->Add<RaceIntroPath>();
  path->pathType = type;
  path->duration = duration;
  for (const auto& shot : shots) {
    auto point = Object::Create("Point", object);
    // The position comes first, because LookAt aims from where the point stands.
    point->SetPosition(shot.at);
    point->LookAt(shot.look);
  }
}

Ref<RaceIntroRoot> BuildTrackIntro(Ref<Object> parent, const TrackRoot& track, Vec3 gridAnchor) {
  if (!track.Spline()) return {};
  const auto& shape = track.Shape();
  float length = shape.CalculateSegmentDistance(0, 1, 512);
  // Both refusals come before the first object is made, so a track without an intro leaves nothing
  // under the parent.
  if (length < MIN_LENGTH) return {};
  float gridT = shape.SlowGetNearestPointOnSpline(gridAnchor, 100);
  CentreLine line(track, gridT, length);
  float w = line.HalfWidth();
  auto root = Object::Create("RaceIntroRoot", parent);
  using Type = RaceIntroPath::Type;

  // The road ahead: high over it from behind the grid, then low along it.
  AddIntroPath(root, Type::Environment, 5,
          {{line.Point(-30, -1.5f * w, 24), line.Point(30, 0, 0)},
           {line.Point(50, 0, 20), line.Point(120, 0, 0)},
           {line.Point(120, 1.5f * w, 26), line.Point(200, 0, 0)}});
  // With a half width of 5 metres these shots stray 3 metres from the centre line and stay over
  // the road, while the high path above reaches 7.5, past its edge.
  AddIntroPath(root, Type::Environment, 5,
          {{line.Point(70, -0.6f * w, 5), line.Point(100, 0, 1)},
           {line.Point(130, 0, 6), line.Point(160, 0, 1)},
           {line.Point(190, 0.6f * w, 5), line.Point(220, 0, 1)}});

  // The cars on the grid: swept from in front, then passed along their side.
  Vec3 cars = line.Point(-4, 0, 0.9f);
  AddIntroPath(root, Type::Cars, 4,
          {{line.Point(16, -0.8f * w, 2.2f), cars}, {line.Point(13, 0, 3.2f), cars}, {line.Point(16, 0.8f * w, 2.2f), cars}});
  // Goes from 18 metres behind the grid anchor to 10 ahead of it, staying on the right and
  // swinging out to 0.9 half widths level with the cars.
  AddIntroPath(root, Type::Cars, 4,
          {{line.Point(-18, 0.7f * w, 3), cars}, {line.Point(-4, 0.9f * w, 1.8f), cars}, {line.Point(10, 0.7f * w, 2.6f), cars}});
  return root->Add<RaceIntroRoot>();
}

Ref<LevelName> BuildLevelBanner(std::string title, bool landscape) { return MakeBanner(std::move(title), landscape).name; }

Ref<LevelName> BuildLevelName(std::string trackId, bool landscape) {
  auto banner = MakeBanner("", landscape);
  // Goes on the object that carries LevelName, because its Update looks there for the banner to
  // hide.
  auto fill = banner.name->Owner().Add<LevelNameText>();
  fill->trackId = std::move(trackId);
  fill->text = banner.title->Owner().Add<TextLocalized>();
  return banner.name;
}

}  // namespace dravik
