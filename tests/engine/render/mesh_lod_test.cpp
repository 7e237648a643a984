// Far copies of meshes: what merges, what stays, and which mesh a renderer draws from where.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_component.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

// A 2 m box with a 4 cm cube stuck on its top face, in a second submesh.
std::shared_ptr<Mesh> BoxWithBump() {
  auto box = shapes::Box(Vec3(2));
  auto bump = shapes::Box(Vec3(0.04f));
  auto mesh = std::make_shared<Mesh>("bumpy");
  mesh->positions = box->positions;
  mesh->normals = box->normals;
  mesh->indices = box->indices;
  auto base = static_cast<uint32_t>(mesh->positions.size());
  for (size_t i = 0; i < bump->positions.size(); ++i) {
    mesh->positions.push_back(bump->positions[i] + Vec3(0.3f, 1.02f, 0.3f));
    mesh->normals.push_back(bump->normals[i]);
  }
  for (uint32_t i : bump->indices) mesh->indices.push_back(base + i);
  mesh->submeshes = {{0, static_cast<uint32_t>(box->indices.size())},
                     {static_cast<uint32_t>(box->indices.size()), static_cast<uint32_t>(bump->indices.size())}};
  mesh->Changed();
  return mesh;
}

TEST(ClusteredMesh, SmallPartsFlattenWhileTheOutlineAndSubmeshesStay) {
  auto source = BoxWithBump();
  auto far = ClusteredMesh(source, 0.25f);
  ASSERT_NE(far, source);
  ASSERT_EQ(far->SubMeshCount(), 2);
  // The big box keeps its faces (each corner faces three ways, so no face loses a corner); the
  // bump, within one cell, is gone.
  EXPECT_EQ(far->GetSubMesh(0).indexCount, 36u);
  EXPECT_EQ(far->GetSubMesh(1).indexCount, 0u);
  EXPECT_EQ(far->LocalBounds().center, source->LocalBounds().center);
  EXPECT_EQ(far->LocalBounds().extents, source->LocalBounds().extents);
  for (size_t t = 0; t + 2 < far->indices.size(); t += 3) {
    uint32_t a = far->indices[t], b = far->indices[t + 1], c = far->indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), far->positions.size());
    EXPECT_TRUE(a != b && b != c && a != c);
  }
  ASSERT_EQ(far->normals.size(), far->positions.size());
  for (auto& p : far->positions) EXPECT_TRUE(source->LocalBounds().Contains(p));

  // A round shape in coarse cells loses triangles yet keeps its size.
  auto drum = shapes::Cylinder(0.5f, 0.3f, 64);
  auto coarse = ClusteredMesh(drum, 0.12f);
  EXPECT_LT(coarse->indices.size(), drum->indices.size() / 2);
  EXPECT_GT(coarse->indices.size(), 0u);
}

TEST(ClusteredMesh, SkinnedVerticesMergeOnlyWithThoseBoundAlike) {
  // Two 2 m boxes in the same place, one moved by bone 0 and one by bone 1, and a 4 cm bump on bone 0.
  auto source = BoxWithBump();
  auto box = shapes::Box(Vec3(2));
  auto base = static_cast<uint32_t>(source->positions.size());
  source->positions.insert(source->positions.end(), box->positions.begin(), box->positions.end());
  source->normals.insert(source->normals.end(), box->normals.begin(), box->normals.end());
  for (uint32_t i : box->indices) source->indices.push_back(base + i);
  source->submeshes.back().indexCount += static_cast<uint32_t>(box->indices.size());
  source->boneWeights.assign(source->positions.size(), Vec4(1, 0, 0, 0));
  source->boneIndices.assign(source->positions.size(), glm::u16vec4(0));
  for (size_t i = base; i < source->positions.size(); ++i) source->boneIndices[i] = glm::u16vec4(1, 0, 0, 0);
  source->bindPoses = {Mat4(1), Mat4(2)};
  source->boneNames = {"Hip", "Knee"};
  source->Changed();
  auto far = ClusteredMesh(source, 0.25f);
  ASSERT_NE(far, source);
  ASSERT_EQ(far->boneIndices.size(), far->positions.size());
  ASSERT_EQ(far->boneWeights.size(), far->positions.size());
  EXPECT_EQ(far->bindPoses, source->bindPoses);
  EXPECT_EQ(far->boneNames, source->boneNames);
  size_t onKnee = 0;
  for (size_t t = 0; t + 2 < far->indices.size(); t += 3) {
    auto bone = far->boneIndices[far->indices[t]].x;
    EXPECT_EQ(far->boneIndices[far->indices[t + 1]].x, bone);
    EXPECT_EQ(far->boneIndices[far->indices[t + 2]].x, bone);
    onKnee += bone == 1;
  }
  EXPECT_EQ(onKnee, box->indices.size() / 3) << "the second box keeps its own corners and bone";
  EXPECT_EQ(far->indices.size(), 2 * box->indices.size()) << "the bump flattens";
  // A mesh whose bone streams do not match its vertices is not guessed at.
  source->boneIndices.pop_back();
  EXPECT_EQ(ClusteredMesh(source, 0.25f), source);
}

TEST(ClusteredMesh, EmptyOrUncellededMeshesComeBackAndCopiesAreShared) {
  auto empty = std::make_shared<Mesh>();
  EXPECT_EQ(ClusteredMesh(empty, 0.1f), empty);
  auto box = shapes::Box();
  EXPECT_EQ(ClusteredMesh(box, 0), box);
  EXPECT_EQ(ClusteredMesh(nullptr, 0.1f), nullptr);

  auto a = SharedClusteredMesh(box, 0.1f);
  EXPECT_NE(a, box);
  EXPECT_EQ(SharedClusteredMesh(box, 0.1f), a);
  EXPECT_NE(SharedClusteredMesh(box, 0.2f), a);
}

TEST(ClusteredMesh, SharedCopiesLetTheirSourcesGo) {
  size_t before = Mesh::LiveCount();
  {
    // Neither a mesh that comes back as it is nor a copy is kept by the shared list.
    auto bare = shapes::Box();
    bare->indices.clear();  // points without triangles
    bare->Changed();
    std::weak_ptr<Mesh> watched = bare;
    EXPECT_EQ(SharedClusteredMesh(bare, 0.1f), bare);
    EXPECT_EQ(SharedClusteredMesh(bare, 0.1f), bare);
    bare.reset();
    EXPECT_TRUE(watched.expired());
    auto box = shapes::Box();
    auto copy = SharedClusteredMesh(box, 0.1f);
    EXPECT_EQ(SharedClusteredMesh(box, 0.1f), copy);
    std::weak_ptr<Mesh> watchedCopy = copy;
    copy.reset();
    EXPECT_TRUE(watchedCopy.expired()) << "a copy no one draws is not kept";
    box.reset();
  }
  EXPECT_EQ(Mesh::LiveCount(), before);
}

using MeshLevels = testing::WorldTest;

TEST_F(MeshLevels, ARendererDrawsTheLevelForTheCamerasDistance) {
  auto near = shapes::Box();
  auto mid = ClusteredMesh(near, 0.1f), far = ClusteredMesh(near, 0.4f);
  auto o = Object::Create("Wheel");
  o->SetPosition({0, 0, 10});
  auto r = o->Add<MeshRenderer>(near, nullptr);
  EXPECT_EQ(r->MeshSeenFrom(Vec3(0, 0, 100)), near.get()) << "no levels";
  r->lods = {{mid, 20}, {far, 40}};
  struct Case {
    Vec3 eye;
    const Mesh* seen;
  } cases[] = {{Vec3(0, 0, 0), near.get()}, {Vec3(0, 0, 30.5f), mid.get()}, {Vec3(0, 0, 50.5f), far.get()},
               {Vec3(0, 0, -10), mid.get()}};
  for (auto& c : cases) EXPECT_EQ(r->MeshSeenFrom(c.eye), c.seen) << c.eye.z;
  // A level without a mesh hides the renderer from there on: it hands in no draw.
  auto camera = Object::Create("Camera")->Add<Camera>();
  camera->Owner().SetPosition({0, 0, 60});
  r->lods.push_back({nullptr, 45});
  EXPECT_EQ(r->MeshSeenFrom(Vec3(0, 0, 60)), nullptr);
  DrawList list;
  r->Submit(list, *camera);
  EXPECT_TRUE(list.Items().empty());
  r->lods.pop_back();
  // A cheaper quality level's bias brings the levels nearer.
  RenderComponent::SetLodBias(0.5f);
  EXPECT_EQ(r->MeshSeenFrom(Vec3(0, 0, 20.5f)), mid.get());
  EXPECT_EQ(r->MeshSeenFrom(Vec3(0, 0, 30.5f)), far.get());
  RenderComponent::SetLodBias(1);
}

TEST_F(MeshLevels, FarInstancesDrawTheCoarseMeshAndNearOnesTheFullOne) {
  auto near = shapes::Box();
  auto far = ClusteredMesh(near, 0.4f);
  auto camera = Object::Create("Camera")->Add<Camera>();
  auto o = Object::Create("Rocks");
  o->SetPosition({0, 0, 10});  // poses are the object's: the instances stand 15, 60 and 160 m away
  auto r = o->Add<InstancedMeshRenderer>();
  r->mesh = near;
  r->material = std::make_shared<Material>(nullptr, "rock");
  for (float z : {5.0f, 150.0f, 50.0f}) r->instances.push_back(glm::translate(Mat4(1), Vec3(0, 0, z)));
  r->Changed();
  auto drawn = [&] {
    DrawList list;
    r->Submit(list, *camera);
    std::vector<std::pair<const Mesh*, std::vector<float>>> out;
    for (auto& item : list.Items()) {
      std::vector<float> at;
      for (auto& m : item.instances) at.push_back(m[3].z);
      std::sort(at.begin(), at.end());
      out.emplace_back(item.mesh, at);
    }
    return out;
  };
  using Drawn = std::vector<std::pair<const Mesh*, std::vector<float>>>;
  EXPECT_EQ(drawn(), (Drawn{{near.get(), {15, 60, 160}}})) << "no coarse mesh: all near";
  r->farMesh = far;
  r->farFrom = 100;
  EXPECT_EQ(drawn(), (Drawn{{near.get(), {15, 60}}, {far.get(), {160}}}));
  camera->Owner().SetPositionAndRotation({0, 0, 200}, AngleAxis(180, axis::UP));
  EXPECT_EQ(drawn(), (Drawn{{near.get(), {160}}, {far.get(), {15, 60}}})) << "from the other end";
  RenderComponent::SetLodBias(0.5f);
  EXPECT_EQ(drawn(), (Drawn{{near.get(), {160}}, {far.get(), {15, 60}}}));
  camera->Owner().SetPositionAndRotation({0, 0, 0}, Quat(IDENTITY));
  EXPECT_EQ(drawn(), (Drawn{{near.get(), {15}}, {far.get(), {60, 160}}})) << "the bias halves the distance";
  RenderComponent::SetLodBias(1);
}

TEST_F(MeshLevels, TheCamerasViewLeavesOutInstancesBesideItButTheShadowMapKeepsThem) {
  auto camera = Object::Create("Camera")->Add<Camera>();
  auto r = Object::Create("Rocks")->Add<InstancedMeshRenderer>();
  r->mesh = shapes::Box(Vec3(2));
  r->material = std::make_shared<Material>(nullptr, "rock");
  // Ahead; behind; far to the side; and one whose middle is just out of view but whose box reaches in.
  float edge = 20 * std::tan(glm::radians(camera->fieldOfView / 2)) * camera->Aspect();
  for (Vec3 at : {Vec3(0, 0, 20), Vec3(0, 0, -20), Vec3(60, 0, 20), Vec3(edge + 1.5f, 0, 20)})
    r->instances.push_back(glm::translate(Mat4(1), at));
  // The last one is scaled: its ball grows with it.
  r->instances.back() = glm::scale(r->instances.back(), Vec3(2));
  r->Changed();
  auto drawnX = [&](bool forShadows, std::optional<Mat4> sunView = std::nullopt) {
    DrawList list;
    list.SetForShadows(forShadows, sunView);
    r->Submit(list, *camera);
    std::vector<float> xs;
    for (auto& item : list.Items())
      for (auto& m : item.instances) xs.push_back(m[3].x + m[3].z * 1000);
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  EXPECT_EQ(drawnX(false), (std::vector<float>{20000, edge + 1.5f + 20000}));
  EXPECT_EQ(drawnX(true).size(), 4u);
  // A sun straight overhead whose map spans x and z from -30 to 30 m: the one far to the side falls
  // outside it, the one behind the camera still casts.
  Mat4 overhead = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, -50.0f, 50.0f) *
                  glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
  std::vector<float> cast = drawnX(true, overhead);
  EXPECT_EQ(cast.size(), 3u);
  EXPECT_TRUE(std::none_of(cast.begin(), cast.end(), [](float x) { return x == 60 + 20000; }));
}

}  // namespace
}  // namespace dravik
