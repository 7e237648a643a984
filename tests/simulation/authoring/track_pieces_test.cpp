#include "simulation/authoring/track_pieces.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/files.h"
#include "simulation/authoring/spline_editing.h"
#include "simulation/track/spline_object.h"

namespace dravik {
namespace {

using Pieces = TrackRootPrefabs;
using Method = Pieces::InsertMethod;

// A straight track spline along +z, keys every 30 m, Tilt 0, 1, 2, ... by key.
Spline Straight(int curves) {
  Spline s;
  SplineEdit::CreateInitialTrack(s, {0, 0, 1}, 30);
  for (int i = 1; i < curves; ++i) SplineEdit::AddCurve(s);
  std::vector<Vec3> p;
  for (int i = 0; i <= 3 * curves; ++i) p.push_back({0, 0, 10.0f * i});
  s.MutablePoints() = p;
  s.RecalculateSplineDistance();
  auto& tilt = s.FindChannel("Tilt")->values;
  for (size_t i = 0; i < tilt.size(); ++i) tilt[i] = static_cast<float>(i);
  return s;
}

// A quarter turn to the right of radius 30 in two curves, taken from a spline heading +z.
Pieces::Prefab RightTurn() {
  Spline s;
  const float k = 0.5523f * 30;  // handle length of a quarter circle
  s.SetPoints({{0, 0, 0}, {0, 0, k}, {30 - k, 0, 30}, {30, 0, 30}, {30 + k, 0, 30}, {60, 0, k}, {60, 0, 0}});
  TrackSpline::AddTrackChannels(s, 12);
  // Only the first two keys and then the half turn end: key 3 heads +x.
  auto piece = Pieces::ConvertSelectionToPrefab({3, 0}, s, "Turn", "Ana");
  return *piece;
}

float HeadingDegrees(Vec3 d) { return std::atan2(d.x, d.z) * RAD2DEG; }

class TrackPieces : public ::testing::Test {
 protected:
  void SetUp() override { Pieces::Clear(); }
  void TearDown() override { Pieces::Clear(); }
};

TEST_F(TrackPieces, MakingAPieceStoresItInItsOwnFrame) {
  Pieces::Prefab turn = RightTurn();
  ASSERT_EQ(turn.nodes.size(), 2u);
  EXPECT_EQ(turn.nodes[0].key, Vec3{0});
  EXPECT_EQ(turn.nodes[0].leftTangent, Vec3{0});  // the first point has no incoming handle
  EXPECT_NEAR(Magnitude(turn.nodes[1].key - Vec3{30, 0, 30}), 0, 1e-3f);
  // The exit turns a quarter to the right, and carries a further quarter turn back.
  EXPECT_NEAR(Magnitude(turn.exitDirection * AngleAxis(90, axis::UP) * axis::FORWARD - Vec3{1, 0, 0}), 0, 1e-3f);
  EXPECT_FALSE(Pieces::ConvertSelectionToPrefab({3}, Straight(2), "One", "Ana"));
  EXPECT_THROW(Pieces::ConvertSelectionToPrefab({}, Straight(2), "None", "Ana"), std::invalid_argument);
}

TEST_F(TrackPieces, TheListSortsByAuthorThenNameAndSurvivesTheFile) {
  for (auto [name, author] : {std::pair{"Zig", "B"}, {"Turn", "Ana"}, {"Alpha", "B"}, {"Bend", "Ana"}}) {
    Pieces::Prefab p = RightTurn();
    p.name = name;
    p.author = author;
    p.metadataChannels = {"Tilt"};
    for (auto& n : p.nodes) n.metadataValues = {4.5f};
    Pieces::StorePrefab(p);
  }
  auto order = [] {
    std::vector<std::string> out;
    for (auto& p : *Pieces::Prefabs()) out.push_back(p.author + ":" + p.name);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"Ana:Bend", "Ana:Turn", "B:Alpha", "B:Zig"}));
  Pieces::RenamePrefab("Zig", "B", "Aardvark");
  EXPECT_EQ(order(), (std::vector<std::string>{"Ana:Bend", "Ana:Turn", "B:Aardvark", "B:Alpha"}));
  EXPECT_TRUE(Pieces::PrefabExists("Aardvark", "B"));
  EXPECT_FALSE(Pieces::PrefabExists("Aardvark", "Ana"));

  std::string text = Pieces::Serialize();
  // Members in declaration order, vectors and quaternions as objects, the mode as its number.
  EXPECT_LT(text.find("\"name\""), text.find("\"author\""));
  EXPECT_LT(text.find("\"forward\""), text.find("\"exitDirection\""));
  EXPECT_NE(text.find("\"controlMode\": 0"), std::string::npos);
  EXPECT_NE(text.find("\"w\""), std::string::npos);

  auto folder = std::filesystem::temp_directory_path() / ("dravik_pieces_" + std::to_string(::getpid()));
  Pieces::SetDataFolder(folder);
  ASSERT_TRUE(Pieces::SavePrefabsFile());
  Pieces::Clear();
  EXPECT_EQ(Pieces::Prefabs(), nullptr);
  ASSERT_TRUE(Pieces::LoadPrefabsFile());
  EXPECT_TRUE(Pieces::PrefabsFileOpened());
  EXPECT_EQ(Pieces::Serialize(), text);
  const auto& back = Pieces::Prefabs()->front();
  EXPECT_EQ(back.metadataChannels, (std::vector<std::string>{"Tilt"}));
  EXPECT_NEAR(Magnitude(back.nodes[1].key - RightTurn().nodes[1].key), 0, 1e-5f);

  // Broken text changes nothing.
  EXPECT_THROW(Pieces::Deserialize("[1, 2"), std::runtime_error);
  EXPECT_EQ(Pieces::Serialize(), text);
  Pieces::DeletePrefab("Bend", "Ana");
  EXPECT_EQ(Pieces::Prefabs()->size(), 3u);
  std::filesystem::remove_all(folder);
}

TEST_F(TrackPieces, InsertingTurnsTheRestOfTheTrackAndMirroringTurnsTheOtherWay) {
  struct Case {
    Method method;
    float exitHeading;  // degrees, +90 is +x
  };
  for (Case c : {Case{Method::Relative, 90}, Case{Method::RelativeMirrored, -90}, Case{Method::Absolute, 90},
                 Case{Method::AbsoluteMirrored, -90}}) {
    SCOPED_TRACE(static_cast<int>(c.method));
    Spline s = Straight(3);
    Vec3 restBefore = s.GetControlPoint(9) - s.GetControlPoint(3);
    ASSERT_TRUE(Pieces::Insert(3, s, RightTurn(), c.method, false));
    ASSERT_EQ(s.CurveCount(), 4);
    for (auto& ch : s.Channels()) EXPECT_EQ(ch.values.size(), 5u) << ch.name;
    // The piece's new key stands where its last node lies; a mirrored piece has its x negated.
    float side = c.exitHeading > 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(Magnitude(s.GetControlPoint(6) - Vec3{30 * side, 0, 60}), 0, 1e-2f);
    // The rest leaves the piece as it left the replaced key, turned by the piece.
    EXPECT_NEAR(HeadingDegrees(s.GetDirection(0.9f)), c.exitHeading, 0.5f);
    Vec3 restAfter = s.GetControlPoint(12) - s.GetControlPoint(6);
    EXPECT_NEAR(Magnitude(restAfter), Magnitude(restBefore), 1e-2f);
    // New keys take the replaced key's values.
    EXPECT_EQ(s.FindChannel("Tilt")->values, (std::vector<float>{0, 1, 1, 2, 3}));
  }
}

TEST_F(TrackPieces, InsertingAtTheEndsAndKeepingTheSlope) {
  Spline end = Straight(2);
  ASSERT_TRUE(Pieces::Insert(6, end, RightTurn(), Method::Relative, false));
  EXPECT_EQ(end.CurveCount(), 3);
  EXPECT_NEAR(Magnitude(end.GetControlPoint(9) - Vec3{30, 0, 90}), 0, 1e-2f);

  Spline start = Straight(2);
  ASSERT_TRUE(Pieces::Insert(0, start, RightTurn(), Method::Relative, false));
  EXPECT_EQ(start.CurveCount(), 3);
  EXPECT_EQ(start.GetControlPoint(0), Vec3{0});
  EXPECT_NEAR(HeadingDegrees(start.GetDirection(0.99f)), 90, 0.5f);

  // On a climbing key the piece would tilt with the heading; kept slope keeps its stored heights.
  Spline climb = Straight(2);
  for (int i = 3; i < climb.ControlPointCount(); ++i) climb.MutablePoints()[static_cast<size_t>(i)].y = 0.3f * (10.0f * i - 30);
  climb.MutablePoints()[2].y = -3;
  Pieces::Prefab turn = RightTurn();
  ASSERT_TRUE(Pieces::Insert(3, climb, turn, Method::Relative, true));
  EXPECT_NEAR(climb.GetControlPoint(6).y, turn.nodes[1].key.y, 1e-4f);
  EXPECT_FALSE(Pieces::Insert(4, climb, turn, Method::Relative, false));
}

}  // namespace
}  // namespace dravik
