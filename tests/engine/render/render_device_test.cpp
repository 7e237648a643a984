// Drawing paths on the real (software) device: render targets and blits, canvas materials and clips,
// instancing, culling and visibility, dynamic meshes, keywords, post pass and the blurred scene.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/files.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_fixture.h"

namespace dravik {
namespace {

class CanvasOf final : public CanvasSource {
 public:
  const CanvasBatch& OverlayBatch() const override { return batch; }
  CanvasCommand& Quad(Vec2 min, Vec2 max, Color color, std::shared_ptr<const Texture> texture = nullptr,
                      CanvasMaterial material = CanvasMaterial::Normal) {
    auto base = static_cast<uint32_t>(batch.vertices.size());
    uint32_t c = color.ToRgba8();
    batch.vertices.push_back({{min.x, min.y}, {0, 0}, c});
    batch.vertices.push_back({{min.x, max.y}, {0, 1}, c});
    batch.vertices.push_back({{max.x, max.y}, {1, 1}, c});
    batch.vertices.push_back({{max.x, min.y}, {1, 0}, c});
    auto first = static_cast<uint32_t>(batch.indices.size());
    batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batch.commands.push_back(
        {.texture = std::move(texture), .material = material, .firstIndex = first, .indexCount = 6});
    return batch.commands.back();
  }
  CanvasBatch batch;
};

// A square facing the camera at the origin, 2 m across, 5 m ahead.
Ref<Object> FacingSquare(std::shared_ptr<Material> material, Vec3 at = {0, 0, 5}) {
  auto o = testing::RenderTest::Place("Square", shapes::Plane({2, 2}), std::move(material), at);
  o->SetLocalEulerAngles({-90, 0, 0});
  return o;
}

using RenderDevice = testing::RenderTest;

TEST_F(RenderDevice, CamerasDrawIntoTargetsThatMaterialsAndBlitsRead) {
  auto target = Texture::RenderTarget(32, 32, PixelFormat::Rgba8, true, "minimap");
  auto side = Object::Create("Side")->Add<Camera>();
  side->targetTexture = target;
  side->clear = CameraClear::Color;
  side->backgroundColor = Color::Rgb(0x20c040);
  side->depth = -1;
  PlainCamera();
  auto shown = Colored("unlit", Color::White());
  shown->SetTexture("mainTex", target);
  auto square = FacingSquare(shown);

  Image shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(135, 240), Color::Rgb(0x20c040)));
  EXPECT_TRUE(Near(shot.GetPixel(5, 5), Color::Black()));

  // A single-channel 16-bit target (paint and height maps) is drawn into and read like any other.
  auto paint = Texture::RenderTarget(16, 16, PixelFormat::R16, false, "paint");
  Material stamp(Shader::Find("blit"));
  app.GetRenderer().Blit(target, paint, stamp);
  EXPECT_TRUE(app.GetRenderer().SupportsTarget(PixelFormat::R16));
  auto readPaint = Colored("unlit", Color::White());
  readPaint->SetTexture("mainTex", paint);
  square->Get<MeshRenderer>()->SetSharedMaterial(readPaint);
  Color red = Shot().GetPixel(135, 240);
  EXPECT_NEAR(red.r, 0x20 / 255.0f, 0.02f);  // the red channel of the minimap's green
  EXPECT_NEAR(red.g, 0, 0.02f);

  Material copy(Shader::Find("blit"));
  app.GetRenderer().Blit(target, nullptr, copy);
  EXPECT_TRUE(Near(app.GetRenderer().Capture().GetPixel(5, 5), Color::Rgb(0x20c040)));
}

TEST_F(RenderDevice, BrushStampsSumIntoSingleChannelTargetsWhereTheyArePlaced) {
  Renderer& renderer = app.GetRenderer();
  ASSERT_TRUE(renderer.SupportsStamps());
  auto paint = Texture::RenderTarget(64, 64, PixelFormat::R16, false, "paint");
  Image black(1, 1);
  black.Fill(Color{0, 0, 0, 1});
  Material copy(Shader::Find("blit"));
  renderer.Blit(std::make_shared<Texture>(std::move(black)), paint, copy);

  Image solid(1, 1);
  solid.Fill(Color::White());
  auto brush = std::make_shared<Texture>(std::move(solid), "brush");
  BrushStamp stamp{.brush = brush, .center = {0.5f, 0.5f}, .size = {0.2f, 0.2f}, .rotation = 30, .strength = 0.3f};
  EXPECT_TRUE(renderer.Stamp(paint, stamp));
  EXPECT_TRUE(renderer.Stamp(paint, stamp));
  stamp.blend = StampBlend::Max;
  EXPECT_TRUE(renderer.Stamp(paint, stamp));  // below what is there: no change
  // Off centre and replacing, to show where (0, 0) lies.
  EXPECT_TRUE(renderer.Stamp(paint, {.brush = brush, .center = {0.25f, 0.75f}, .strength = 0.9f,
                                     .blend = StampBlend::Replace}));
  EXPECT_FALSE(renderer.Stamp(brush, stamp));  // not a render target
  EXPECT_FALSE(renderer.Stamp(paint, {}));     // no brush

  // The target stretched over the 270 x 480 frame, read back through its red channel.
  renderer.Blit(paint, nullptr, copy);
  Image frame = renderer.Capture();
  EXPECT_NEAR(frame.GetPixel(135, 240).r, 0.6f, 0.02f);
  EXPECT_NEAR(frame.GetPixel(67, 360).r, 0.9f, 0.02f);
  EXPECT_NEAR(frame.GetPixel(67, 120).r, 0, 0.02f);
  EXPECT_NEAR(frame.GetPixel(266, 4).r, 0, 0.02f);  // a far corner
}

TEST_F(RenderDevice, CanvasDrawsTextCoverageClipsAndGreyscale) {
  PlainCamera();
  CanvasOf canvas;
  Image coverage(2, 1, PixelFormat::R8);
  coverage.pixels = {0, 255};
  auto glyphs = std::make_shared<Texture>(std::move(coverage), "glyphs");
  glyphs->filter = TextureFilter::Nearest;
  canvas.Quad({0, 0}, {100, 50}, Color::White(), glyphs, CanvasMaterial::Text);
  auto& clipped = canvas.Quad({0, 200}, {270, 250}, Color::Rgb(0xff0000));
  clipped.clipped = true;
  clipped.clipMin = {0, 0};
  clipped.clipMax = {100, 480};
  canvas.Quad({0, 300}, {100, 350}, Color::Rgb(0xff0000), nullptr, CanvasMaterial::Greyscale);
  canvas.Quad({150, 300}, {250, 350}, Color::Rgb(0x0000ff));
  canvas.Quad({150, 300}, {250, 350}, Color::Rgb(0xff0000), nullptr, CanvasMaterial::Additive);
  app.GetRenderer().SetCanvasSource(&canvas);

  Image shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(25, 25), Color::Black()));  // no coverage
  EXPECT_TRUE(Near(shot.GetPixel(75, 25), Color::White()));  // full coverage
  EXPECT_TRUE(Near(shot.GetPixel(50, 225), Color::Rgb(0xff0000)));
  EXPECT_TRUE(Near(shot.GetPixel(200, 225), Color::Black()));  // outside the clip
  Color grey = shot.GetPixel(50, 325);
  EXPECT_NEAR(grey.r, 0.299f, 0.02f);
  EXPECT_NEAR(grey.g, grey.r, 0.01f);
  EXPECT_TRUE(Near(shot.GetPixel(200, 325), Color::Rgb(0xff00ff)));
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
  app.GetRenderer().SetCanvasSource(nullptr);
}

TEST_F(RenderDevice, InstancesDrawTogetherAndCullingSkipsWhatNoCameraSees) {
  Layers::Define(8, "Hidden");
  Layers::Define(9, "Near");
  auto cam = PlainCamera();
  cam->cullingMask = Layers::ALL & ~Layers::Bit(8);
  cam->layerCullDistances[9] = 10;

  auto field = Object::Create("Rocks")->Add<InstancedMeshRenderer>();
  field->mesh = shapes::Box(Vec3(0.2f));
  field->material = Colored("unlit", Color::Rgb(0xc0a080));
  for (int x = -10; x < 10; ++x)
    for (int y = -10; y < 10; ++y) field->instances.push_back(Trs({x * 0.3f, y * 0.3f, 8}, IDENTITY, Vec3(1)));
  field->Changed();

  auto behind = Place("Behind", shapes::Box(), Colored("unlit", Color::White()), {0, 0, -5});
  auto hidden = Place("Hidden", shapes::Box(), Colored("unlit", Color::White()), {0, 0, 3});
  hidden->SetLayer(8);
  auto far = Place("Far", shapes::Box(), Colored("unlit", Color::White()), {3, 0, 30});
  far->SetLayer(9);
  auto changes = std::make_shared<int>(0);
  field->onVisibilityChanged += [changes](bool) { ++*changes; };

  Image shot = Shot();
  EXPECT_TRUE(Near(shot.GetPixel(135, 240), Color::Rgb(0xc0a080)));
  const RenderStats& stats = app.GetRenderer().Stats();
  EXPECT_LE(stats.drawCalls, 4);  // 400 rocks in one draw, plus sky, post and the like
  // The rocks in view; the column just beyond the view's left side is left out.
  EXPECT_EQ(stats.triangles, 380 * 12);
  EXPECT_EQ(stats.culled, 3);
  EXPECT_EQ(stats.deviceErrors, 0);
  EXPECT_TRUE(field->IsVisible());
  EXPECT_EQ(*changes, 1);
  EXPECT_FALSE(behind->Get<MeshRenderer>()->IsVisible());
  EXPECT_FALSE(hidden->Get<MeshRenderer>()->IsVisible());
  EXPECT_FALSE(far->Get<MeshRenderer>()->IsVisible());
}

// Renderers that share a mesh and a material go as one instanced draw, each still at its own pose;
// one with a material of its own, or with values of its own, is drawn apart.
TEST_F(RenderDevice, RepeatedMeshesWithOneMaterialDrawAsOne) {
  PlainCamera();
  auto box = shapes::Box(Vec3(0.4f));
  auto paint = Colored("unlit", Color::Rgb(0x40c060));
  auto calls = [&] {
    Shot();
    return app.GetRenderer().Stats().drawCalls;
  };
  Place("First", box, paint, {-2, 0, 8});
  int one = calls();
  for (int i = 1; i < 5; ++i) Place("Repeat", box, paint, {-2 + static_cast<float>(i), 0, 8});
  EXPECT_EQ(calls(), one);
  auto own = Place("Own", box, paint, {0, -1, 8});
  own->Get<MeshRenderer>()->Material()->SetColor("color", Color::Rgb(0xe04040));
  EXPECT_EQ(calls(), one + 1);

  // Every repeat stands where its object is: five green boxes along the middle row, the red one off it.
  Image shot = Shot();
  auto runs = [&](int y, Color color) {
    int count = 0;
    bool inside = false;
    for (int x = 0; x < shot.width; ++x) {
      bool hit = Near(shot.GetPixel(x, y), color, 0.05f);
      if (hit && !inside) ++count;
      inside = hit;
    }
    return count;
  };
  int middle = shot.height / 2;
  EXPECT_EQ(runs(middle, Color::Rgb(0x40c060)), 5);
  EXPECT_EQ(runs(middle, Color::Rgb(0xe04040)), 0);
  bool red = false;
  for (int y = 0; y < shot.height && !red; ++y) red = runs(y, Color::Rgb(0xe04040)) == 1;
  EXPECT_TRUE(red);
  EXPECT_EQ(app.GetRenderer().Stats().deviceErrors, 0);
}

TEST_F(RenderDevice, DynamicMeshesAreUploadedAgainWhenChanged) {
  PlainCamera();
  auto mesh = std::make_shared<Mesh>("strip");
  mesh->positions = {{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->Changed();
  Place("Strip", mesh, Colored("unlit", Color::Rgb(0x3080ff)), {0, 0, 0});
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Rgb(0x3080ff)));

  for (auto& p : mesh->positions) p.x += 3;
  mesh->Changed();
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Black()));
}

// A track scene whose meshes are first drawn by a reflection bake, as a race's are, with frames drawn
// only on demand: loading and leaving it twice leaves the live counts, on the device too, as they were.
TEST_F(RenderDevice, AScenesMeshesLeaveNothingBehindOnceItIsUnloaded) {
  auto& scenes = app.GetWorld().Scenes();
  auto& renderer = app.GetRenderer();
  std::weak_ptr<Mesh> watched;
  scenes.Register("Track", [&](Scene&) {
    PlainCamera();
    auto wall = shapes::Box(Vec3(1, 40, 40));
    watched = wall;
    Place("Wall", wall, Colored("unlit", Color::Rgb(0xff0000)), {6, 0, 0});
    Place("Rock", shapes::Sphere(1, 8, 8), Colored("unlit", Color::Rgb(0x0000ff)), {-6, 0, 0});
  });
  struct Counts {
    size_t objects, meshes, device, textures, materials;
  };
  auto counts = [&] {
    return Counts{LiveCounted<Object>::LiveCount(), Mesh::LiveCount(), renderer.DeviceMeshCount(),
                  Texture::LiveCount(), Material::LiveCount()};
  };
  auto frame = [&] {
    clock.Advance(1.0 / 60);
    app.RunFrame();
  };
  Shot();  // the renderer's own targets are made once, on its first frame
  Counts before = counts();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scenes.LoadNow("Track");
    frame();
    CubemapOptions options;
    options.size = 16;
    EXPECT_GT(renderer.RenderCubemap({0, 0, 0}, options).faces[0].r, 0.5f);
    ASSERT_FALSE(watched.expired());
    EXPECT_NE(watched.lock()->Device().vao, 0u) << "the bake uploads the scene's meshes";
    EXPECT_GE(renderer.DeviceMeshCount(), before.device + 2);
    scenes.LoadNow("Test");
    frame();  // the old scene's objects are freed at the frame's end
    frame();  // and their device copies given back on the next, though no frame is drawn
    EXPECT_TRUE(watched.expired());
    Counts after = counts();
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.meshes, before.meshes);
    EXPECT_EQ(after.device, before.device);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.materials, before.materials);
  }
}

TEST_F(RenderDevice, KeywordsWarmUpAndPostGrading) {
  Shader::WarmUp({{"lit", {"EMISSION"}}, {"lit", {"INSTANCED", "RECEIVE_SHADOWS"}}, {"unlit", {}}});
  EXPECT_THROW(Shader::WarmUp({{"no_such_shader", {}}}), ShaderError);

  PlainCamera();
  auto glow = Colored("lit", Color::Black());
  glow->SetColor("emissionColor", Color::Rgb(0xcccccc));
  FacingSquare(glow);
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Black(), 0.15f));  // no sun, little ambient
  glow->EnableKeyword("EMISSION");
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Rgb(0xcccccc)));

  RenderSettings::Current().exposure = 0.5f;
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Rgb(0x666666)));
}

// A shader that picks its colour from an array, by a per-draw index.
constexpr const char* PALETTE_SHADER = R"(
#ifdef VERTEX
void main() { gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0)); }
#endif
#ifdef FRAGMENT
uniform vec4 palette[3];
uniform float pick;
out vec4 fragColor;
void main() { fragColor = palette[int(pick + 0.5)]; }
#endif
)";

TEST_F(RenderDevice, PerDrawOverridesAndArraysReachTheShader) {
  PlainCamera();
  auto material = std::make_shared<Material>(Shader::FromSource("palette", PALETTE_SHADER));
  material->SetVectorArray("palette", {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1)});
  material->SetFloat("pick", 0);

  // A renderer kind of its own: draws its mesh twice, the second time with another pick.
  class TwoTone final : public RenderComponent {
   public:
    std::shared_ptr<Mesh> mesh = shapes::Plane({1, 2});
    std::shared_ptr<Material> material;
    ShaderProperties second;
    std::optional<Bounds> WorldBounds() const override { return std::nullopt; }
    void Submit(DrawList& out, const Camera&) const override {
      Mat4 face = glm::mat4_cast(Euler(-90, 0, 0));
      out.Add({.mesh = mesh.get(), .material = material.get(), .model = Trs({-0.6f, 0, 5}, IDENTITY, Vec3(1)) * face});
      out.Add({.mesh = mesh.get(),
               .material = material.get(),
               .model = Trs({0.6f, 0, 5}, IDENTITY, Vec3(1)) * face,
               .overrides = &second});
    }
  };
  auto two = Object::Create("TwoTone")->Add<TwoTone>();
  two->material = material;
  two->second.SetFloat("pick", 2);

  Image shot = Shot();
  Vec2i left = Vec2i(Camera::Main()->WorldToScreenPoint({-0.6f, 0, 5}));
  Vec2i right = Vec2i(Camera::Main()->WorldToScreenPoint({0.6f, 0, 5}));
  EXPECT_TRUE(Near(shot.GetPixel(left.x, left.y), Color::Rgb(0xff0000)));
  EXPECT_TRUE(Near(shot.GetPixel(right.x, right.y), Color::Rgb(0x0000ff)));
}

TEST_F(RenderDevice, TurningTheWindowResizesInputCamerasAndFrames) {
  auto cam = PlainCamera(Color::Rgb(0x204060));
  EXPECT_EQ(app.GetOrientation(), Orientation::Portrait);
  app.SetWindowSize({480, 270});
  EXPECT_EQ(app.GetOrientation(), Orientation::Landscape);
  EXPECT_EQ(app.GetInput().ScreenSize(), Vec2i(480, 270));
  EXPECT_NEAR(cam->Aspect(), 480.0f / 270.0f, 1e-4);
  Image shot = Shot();
  EXPECT_EQ(shot.width, 480);
  EXPECT_EQ(shot.height, 270);
  EXPECT_TRUE(Near(shot.GetPixel(470, 260), Color::Rgb(0x204060)));
}

TEST_F(RenderDevice, BlurredSceneFollowsTheScene) {
  PlainCamera(Color::Rgb(0x804020));
  auto blurred = app.GetRenderer().BlurredScene();
  ASSERT_TRUE(blurred);
  EXPECT_EQ(blurred->Width(), 270 / 4);
  CanvasOf canvas;
  canvas.Quad({0, 0}, {270, 480}, Color::White(), app.GetRenderer().BlurredScene(), CanvasMaterial::Blurred);
  app.GetRenderer().SetCanvasSource(&canvas);
  Shot();  // the blur of this frame shows in the next
  EXPECT_TRUE(Near(Shot().GetPixel(135, 240), Color::Rgb(0x804020)));
  app.GetRenderer().SetCanvasSource(nullptr);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

// Draws a square with the texture on black in an application and context of its own, and reads the
// middle of the picture. The material is made once and kept across contexts, as a cache keeps it;
// `between`, when given, runs after the first drawing and is followed by a second one.
Color DrawSquareInNewContext(std::shared_ptr<Material>& material, const std::shared_ptr<Mesh>& mesh,
                             const std::shared_ptr<Texture>& texture, const std::function<void()>& between) {
  Application app(testing::RenderTest::Options());
  app.GetWorld().Scenes().Register("Test", [](Scene&) {});
  app.GetWorld().Scenes().LoadNow("Test");
  if (!material) material = std::make_shared<Material>(Shader::Find("unlit"));
  material->SetTexture("mainTex", texture);
  auto cam = Object::Create("Camera")->Add<Camera>();
  cam->clear = CameraClear::Color;
  cam->backgroundColor = Color::Black();
  auto square = testing::RenderTest::Place("Square", mesh, material, {0, 0, 5});
  square->SetLocalEulerAngles({-90, 0, 0});
  app.RunFrame();
  app.RenderFrame();
  if (between) {
    between();
    app.RenderFrame();
  }
  return app.GetRenderer().Capture().GetPixel(135, 240);
}

// Textures, meshes and shaders may outlive a renderer (statics, caches, tests): the next one must
// upload them afresh, and freeing the old ones must not touch the new context's objects.
TEST(RenderContexts, ResourcesOutliveTheirContextSafely) {
  auto mesh = shapes::Plane({2, 2});
  auto stale = std::make_shared<Texture>(Image(1, 1), "stale");
  stale->EditPicture().Fill(Color::White());
  auto red = std::make_shared<Texture>(Image(1, 1), "red");
  red->EditPicture().Fill(Color::Rgb(0xff0000));
  red->Touch();
  std::shared_ptr<Material> material;
  EXPECT_EQ(DrawSquareInNewContext(material, mesh, stale, [] {}), Color::White());
  // The stale texture's copy belonged to the first context.
  EXPECT_EQ(DrawSquareInNewContext(material, mesh, red, [&] { stale.reset(); }), Color::Rgb(0xff0000));
}

// A picture that can be made again leaves memory once uploaded, and comes back for a new context; one
// that is edited afterwards keeps its picture.
TEST(RenderContexts, PicturesThatCanBeMadeAgainAreDroppedAfterUpload) {
  auto mesh = shapes::Plane({2, 2});
  auto redPicture = [] {
    Image image(1, 1);
    image.Fill(Color::Rgb(0xff0000));
    return image;
  };
  auto texture = std::make_shared<Texture>(redPicture(), "asset");
  int reloads = 0;
  texture->SetReload([&] {
    ++reloads;
    return redPicture();
  });
  std::shared_ptr<Material> material;
  auto draw = [&](const std::function<void()>& between = {}) {
    return DrawSquareInNewContext(material, mesh, texture, between);
  };
  EXPECT_EQ(draw(), Color::Rgb(0xff0000));
  EXPECT_TRUE(texture->Picture().Empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(texture->Width(), 1);
  EXPECT_EQ(draw(), Color::Rgb(0xff0000));  // a new context uploads it again
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(texture->Picture().Empty());
  EXPECT_EQ(draw([&] {
              texture->EditPicture().Fill(Color::Rgb(0x0000ff));
              texture->Touch();
            }),
            Color::Rgb(0x0000ff));
  EXPECT_FALSE(texture->Picture().Empty());
}

// Every shader of the folder compiles on the device, shared stages pulled in by `#include` included;
// a shader's uniforms count those of its includes, and an include outside the folder is refused.
TEST_F(RenderDevice, EveryShaderCompilesWithItsIncludes) {
  std::vector<ShaderVariant> all;
  for (auto& entry : std::filesystem::directory_iterator(Shader::Folder())) {
    if (entry.path().extension() != ".glsl" || entry.path().stem() == "common") continue;  // the prelude
    auto text = files::Read(entry.path());
    ASSERT_TRUE(text);
    if (text->find("#ifdef FRAGMENT") == std::string::npos) continue;  // a shared stage
    all.push_back({entry.path().stem().string(), {}});
  }
  EXPECT_GT(all.size(), 20u);
  EXPECT_NO_THROW(Shader::WarmUp(all));

  auto skid = Shader::Find("skid");
  EXPECT_EQ(skid->Source().find("#include"), std::string::npos);
  EXPECT_NE(skid->Source().find("gl_Position"), std::string::npos);
  EXPECT_TRUE(skid->HasProperty("_Color"));

  // A folder of this process alone: other test runs may be doing the same at once.
  auto dir = std::filesystem::temp_directory_path() / ("dravik_shader_includes_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "shaders");
  files::WriteAtomic(dir / "shaders" / "escape.glsl", "#include \"../secret.glsl\"\n");
  files::WriteAtomic(dir / "shaders" / "missing.glsl", "#include \"nowhere.glsl\"\n");
  const char* before = std::getenv("DRAVIK_CONTENT_DIR");
  std::string kept = before ? before : "";
  setenv("DRAVIK_CONTENT_DIR", dir.c_str(), 1);
  EXPECT_THROW(Shader::Find("escape"), ShaderError);
  EXPECT_THROW(Shader::Find("missing"), ShaderError);
  if (before) setenv("DRAVIK_CONTENT_DIR", kept.c_str(), 1);
  else unsetenv("DRAVIK_CONTENT_DIR");
  std::filesystem::remove_all(dir);
}

// Every keyword variant a material or renderer can ask for compiles: for each shader, every set of the
// keywords its stages test (materials switch those), with the renderer's own (instanced, skinned,
// receiving shadows) for those that mesh renderers draw. Switches a shader defines for its shared
// stages are not keywords.
TEST_F(RenderDevice, EveryKeywordVariantCompiles) {
  auto namesAfter = [](const std::string& text, std::string_view directive) {
    std::set<std::string> names;
    for (size_t pos = text.find(directive); pos != std::string::npos; pos = text.find(directive, pos + 1)) {
      if (pos > 0 && text[pos - 1] != '\n') continue;
      size_t begin = pos + directive.size(), end = begin;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      if (end > begin) names.insert(text.substr(begin, end - begin));
    }
    return names;
  };
  const std::set<std::string> RENDERER = {"INSTANCED", "SKINNED", "RECEIVE_SHADOWS"};
  std::vector<ShaderVariant> all;
  for (auto& entry : std::filesystem::directory_iterator(Shader::Folder())) {
    auto name = entry.path().stem().string();
    if (entry.path().extension() != ".glsl" || name == "common") continue;
    auto text = files::Read(entry.path());
    ASSERT_TRUE(text);
    if (text->find("#ifdef FRAGMENT") == std::string::npos) continue;  // a shared stage
    auto shader = Shader::Find(name);
    const std::string& source = shader->Source();
    auto keywords = namesAfter(source, "#ifdef ");
    for (auto& k : namesAfter(source, "#ifndef ")) keywords.insert(k);
    for (auto& k : namesAfter(source, "#define ")) keywords.erase(k);
    keywords.erase("VERTEX");
    keywords.erase("FRAGMENT");
    // A shader with vertex inputs of its own (the canvas) is drawn by the renderer's own paths only.
    if (source.find("layout(location") == std::string::npos) keywords.insert(RENDERER.begin(), RENDERER.end());
    std::vector<std::string> list(keywords.begin(), keywords.end());
    ASSERT_LT(list.size(), 10u) << name;
    for (unsigned mask = 0; mask < (1u << list.size()); ++mask) {
      ShaderVariant v{name, {}};
      for (size_t i = 0; i < list.size(); ++i)
        if (mask & (1u << i)) v.keywords.push_back(list[i]);
      all.push_back(std::move(v));
    }
  }
  // The keywords the game's materials switch are among those tested.
  auto has = [&](std::string_view shader, std::string_view keyword) {
    return std::any_of(all.begin(), all.end(), [&](const ShaderVariant& v) {
      return v.shader == shader && std::find(v.keywords.begin(), v.keywords.end(), keyword) != v.keywords.end();
    });
  };
  EXPECT_TRUE(has("lit", "EMISSION"));
  EXPECT_TRUE(has("glow", "FLOW"));
  EXPECT_TRUE(has("blob", "LIGHT"));
  EXPECT_TRUE(has("driver", "VISOR"));
  EXPECT_TRUE(has("water", "RIVER_VARIANT"));
  EXPECT_TRUE(has("sprite", "GLYPHS"));
  for (auto& v : all) EXPECT_NO_THROW(Shader::WarmUp({v})) << v.shader << " " << ::testing::PrintToString(v.keywords);
}

}  // namespace
}  // namespace dravik
