// The track painter's ribbons, its edits of the painted mesh, and mesh refinement.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_subdivide.h"
#include "engine/render/render_component.h"
#include "engine/render/terrain.h"
#include "simulation/authoring/mesh_painter.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

class Painter : public testing::WorldTest {
 protected:
  Ref<MeshPainter> Make(Vec3 at = Vec3(0)) {
    // The node stays inactive while its position and material are set, so both are in place when
    // activation lets the painter set itself up.
    auto node = Object::CreateInactive("Painter");
    node->SetPosition(at);
    auto painter = node->Add<MeshPainter>();
    painter->meshMaterial = material;
    node->SetActive(true);
    return painter;
  }
  std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("unlit"), "paint");
};

TEST_F(Painter, EnablingMovesItToTheOriginAndSetsUpTheWholeRing) {
  auto painter = Make({3, 2, 1});
  EXPECT_EQ(painter->Owner().Position(), Vec3(0));
  EXPECT_EQ(painter->Owner().Name(), "MeshPainterParent");
  EXPECT_TRUE(painter->CanPaint());
  auto mesh = painter->PaintedMesh();
  ASSERT_TRUE(mesh);
  // Both counts describe one ring: 8192 / 4 vertices and 12288 / 6 indices each give 2048 slots,
  // allocated before the first mark is laid.
  EXPECT_EQ(mesh->positions.size(), 8192u);
  EXPECT_EQ(mesh->indices.size(), 12288u);
  EXPECT_EQ(painter->Owner().Get<MeshRenderer>()->SharedMaterial(), material);
  EXPECT_FALSE(painter->Owner().Get<MeshRenderer>()->castShadows);
}

TEST_F(Painter, PaintsRibbonsWithClampedOpacityAndBreaksThemAtLongGaps) {
  auto painter = Make();
  auto mesh = painter->PaintedMesh();
  // Refused marks, with negative opacity or a colour of zero alpha, use up no slot: the first
  // accepted mark below still gets index 0.
  EXPECT_EQ(painter->AddSkidMark({0, 0, 0}, axis::UP, -0.1f, -1), -1);
  EXPECT_EQ(painter->AddSkidMark({0, 0, 0}, axis::UP, MarkRibbon::Color32{255, 0, 0, 0}, -1), -1);
  int a = painter->AddSkidMark({0, 0, 0}, axis::UP, 1.5f, -1);
  EXPECT_EQ(a, 0);
  EXPECT_NEAR(painter->Section(a).Pos.y, 0.02f, 1e-6f) << "the painter's own ground offset";
  EXPECT_EQ(painter->Section(a).Colour.a, 255) << "opacity above 1 paints at full alpha";
  // Closer than the minimum spacing of 1 m: the same index, nothing laid.
  EXPECT_EQ(painter->AddSkidMark({0, 0, 0.9f}, axis::UP, 1, a), a);
  // Read after the call that laid nothing. Two marks follow, so a push after each raises it by at
  // least 2, while one push for both would fail the check.
  uint64_t version = mesh->Version();
  int b = painter->AddSkidMark({0, 0, 2}, axis::UP, MarkRibbon::Color32{200, 100, 0, 128}, a);
  int c = painter->AddSkidMark({0, 0, 5}, axis::UP, 0.5f, b);
  EXPECT_EQ(painter->PreviousIndex(), c);
  EXPECT_GT(mesh->Version(), version + 1) << "pushed after every quad";
  // Slot c owns four vertices starting at 4 * c. The first two are the edge shared with mark b and
  // the last two are c's own edge, so q carries b's red of 200 and q + 2 carries c's alpha; the
  // distance between them is 5 - 2 = 3 m.
  size_t q = static_cast<size_t>(c) * 4;
  EXPECT_NEAR(glm::length(mesh->positions[q + 2] - mesh->positions[q + 3]), 1, 1e-5f) << "1 m wide";
  EXPECT_NEAR(glm::length(mesh->positions[q + 2] - mesh->positions[q]), 3, 1e-5f);
  EXPECT_NEAR(mesh->colors[q].r, 200.0f / 255, 1e-3f) << "a colour mark keeps its colour";
  // Opacity 0.5 gives 127.5, cut down to 127. The tolerance is smaller than one step of 1 / 255,
  // so rounding up to 128 would fail.
  EXPECT_NEAR(mesh->colors[q + 2].a, 127.0f / 255, 1e-3f);
  // 3 m continues; 3.2 m (over the square root of ten) starts a new ribbon, whose slot writes no quad.
  int d = painter->AddSkidMark({0, 0, 8.2f}, axis::UP, 1, c);
  EXPECT_EQ(painter->Section(d).LastIndex, -1);
  EXPECT_EQ(painter->Section(c).LastIndex, b);
  q = static_cast<size_t>(d) * 4;
  // The slot is used up although nothing shows: its corners coincide and its alpha is 0. A later
  // mark can still continue from it.
  EXPECT_EQ(mesh->positions[q], mesh->positions[q + 3]);
  EXPECT_EQ(mesh->colors[q].a, 0);
}

TEST_F(Painter, DeletingTheLastQuadCollapsesItAndStepsBackRoundTheRing) {
  auto painter = Make();
  auto mesh = painter->PaintedMesh();
  int a = painter->AddSkidMark({0, 0, 0}, axis::UP, 1, -1);
  int b = painter->AddSkidMark({0, 0, 2}, axis::UP, 1, a);
  // Deleting edits the arrays in place, so the mesh pointer taken earlier stays current. Only b's
  // four vertices are checked, as they are the ones that b's slot owns.
  painter->DeleteLastMesh();
  EXPECT_TRUE(painter->CanPaint());
  EXPECT_EQ(painter->PreviousIndex(), a);
  EXPECT_EQ(painter->PaintedMesh(), mesh) << "the arrays stay";
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(mesh->positions[static_cast<size_t>(b) * 4 + i], Vec3(0));
  painter->DeleteLastMesh();
  // The previous index goes 1, 0, then 2047. A new mark is written one slot after it, so wrapping
  // here is what brings the next mark back to slot 0.
  EXPECT_EQ(painter->PreviousIndex(), MeshPainter::MAX_MARKS - 1) << "below 0 wraps";
  // The next mark goes into the slot taken back.
  EXPECT_EQ(painter->AddSkidMark({5, 0, 5}, axis::UP, 1, -1), a);
  // Unlike a deletion, clearing swaps in a new mesh object. A pointer fetched before this call
  // goes on showing the old mesh, so callers must ask for the mesh again.
  painter->ClearMesh();
  EXPECT_NE(painter->PaintedMesh(), mesh);
  EXPECT_TRUE(painter->CanPaint());
}

TEST_F(Painter, AMeshItDidNotPaintOrARefinedOneIsLocked) {
  auto node = Object::CreateInactive("Painter");
  auto old = std::make_shared<Mesh>("authored");
  // The renderer already holds a mesh when the painter wakes up. The painter must keep that mesh
  // and refuse marks, not replace it with an empty ring.
  node->Add<MeshRenderer>()->mesh = old;
  auto painter = node->Add<MeshPainter>();
  node->SetActive(true);
  EXPECT_FALSE(painter->CanPaint());
  EXPECT_EQ(painter->AddSkidMark({0, 0, 0}, axis::UP, 1, -1), -1);
  EXPECT_EQ(painter->PaintedMesh(), old);

  auto fresh = Make();
  int a = fresh->AddSkidMark({0, 0, 0}, axis::UP, 1, -1);
  fresh->AddSkidMark({0, 0, 2}, axis::UP, 1, a);
  // The count covers the whole ring, 12288 / 3 = 4096 triangles, though only one quad is painted.
  // Refining makes 16384, or eight per slot instead of two, so the layout that painting relies on
  // is gone.
  size_t triangles = fresh->PaintedMesh()->indices.size() / 3;
  fresh->SubdivideMesh();
  EXPECT_FALSE(fresh->CanPaint());
  EXPECT_EQ(fresh->PaintedMesh()->indices.size() / 3, triangles * 4);
}

TEST_F(Painter, ShrinkWrapPutsEveryVertexOnTheTerrain) {
  auto ground = Object::Create("Ground");
  ground->SetPosition({10, 5, 0});
  auto terrain = ground->Add<Terrain>();
  // Height is linear in x, so a point between samples has an exact expected value: local x 4 is 2
  // m up.
  terrain->SetHeights(9, {80, 80}, [](float x, float) { return x * 0.5f; });
  auto painter = Make();
  painter->terrain = terrain;
  // The marks are 4 m apart, beyond the ribbon limit, so the second starts its own ribbon. Its
  // collapsed quad sits at the mark itself, which is why vertex 4 is expected at x 14 and not at
  // the first mark's x 10.
  int a = painter->AddSkidMark({10, 0, 0}, axis::UP, 1, -1);
  painter->AddSkidMark({14, 0, 0}, axis::UP, 1, a);
  painter->ShrinkWrapMesh();
  const auto& p = painter->PaintedMesh()->positions;
  // The terrain's own coordinates start at its node: x 10 is its local 0, 5 m up.
  EXPECT_NEAR(p[4].y, 5 + 2 + 0.1f, 1e-3f);
  EXPECT_NEAR(p[4].x, 14, 1e-5f) << "x and z kept";
  EXPECT_NEAR(p[0].y, 5 + 0.1f, 1e-3f) << "every vertex, unwritten ones too";
}

TEST(PainterPicking, TheClosestVertexHasTheLargestWeightTiesToTheLater) {
  // The largest weight picks a corner and the result is the entry at 3 * triangle + corner, not
  // the corner number: triangle 1 with its second weight largest reads entry 4, vertex 8. Triangle
  // 2 would start at entry 6, past the end, and gives -1.
  const std::vector<uint32_t> tris = {0, 1, 2, 7, 8, 9};
  struct Case {
    int triangle;
    Vec3 weights;
    int vertex;
  } cases[] = {
      {1, {0.6f, 0.2f, 0.2f}, 7}, {1, {0.2f, 0.6f, 0.2f}, 8}, {1, {0.2f, 0.2f, 0.6f}, 9},
      {1, {0.4f, 0.4f, 0.2f}, 8}, {1, {0.2f, 0.4f, 0.4f}, 9}, {1, {0.4f, 0.2f, 0.4f}, 9},
      {2, {1, 0, 0}, -1},         {-1, {1, 0, 0}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MeshPainter::GetClosestVertex(c.triangle, c.weights, tris), c.vertex)
        << c.triangle << " " << c.weights.x << " " << c.weights.y;
  EXPECT_EQ(MeshPainter::GetClosestVertex(0, {1, 0, 0}, {}), -1);
}

// Two triangles sharing an edge, with colours and texture coordinates.
std::shared_ptr<Mesh> Square() {
  auto m = std::make_shared<Mesh>("square");
  m->positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  // Each attribute is a linear function of position: uv equals (x, z), uv2 is twice that, and red
  // falls from 1 to 0 along x. Vertices made by refinement can therefore be checked from their
  // position alone.
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->uv2 = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  m->colors = {Color::White(), Color::White(), Color::Black(), Color::Black()};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

TEST(MeshSubdivide, LevelsSplitIntoFoursAndNinesSharingEdgeVertices) {
  struct Case {
    int level;
    size_t triangles, vertices;
  } cases[] = {
      {1, 2, 4},
      {2, 8, 9},    // 4 each; the shared diagonal's midpoint made once
      {3, 18, 16},  // 9 each: a 4 × 4 grid of points
      {5, 72, 49},  // 5 rounds up to 6: nine, then four
      {6, 72, 49},
  };
  for (const auto& c : cases) {
    auto m = Square();
    MeshHelper::Subdivide(*m, c.level);
    EXPECT_EQ(m->indices.size() / 3, c.triangles) << "level " << c.level;
    // This count is what shows the sharing. At level 2, separate midpoints for each triangle would
    // give 4 + 6 = 10 vertices instead of 9.
    EXPECT_EQ(m->positions.size(), c.vertices) << "level " << c.level;
    EXPECT_EQ(m->uv.size(), m->positions.size());
    EXPECT_EQ(m->colors.size(), m->positions.size());
    // Each texture coordinate set is interpolated in its own channel.
    for (size_t i = 0; i < m->positions.size(); ++i) {
      // At the centre, (0.5, 0, 0.5), uv.x is 0.5, uv2.y is 1 and red is 0.5; filling uv2 from uv
      // would give 0.5 there and fail.
      EXPECT_NEAR(m->uv[i].x, m->positions[i].x, 1e-5f);
      EXPECT_NEAR(m->uv2[i].y, 2 * m->positions[i].z, 1e-5f);
      EXPECT_NEAR(m->colors[i].r, 1 - m->positions[i].x, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace dravik
