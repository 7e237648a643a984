// The renderer's parts that need no graphics device: camera maths, materials, layers, pictures, models.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host/application.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"
#include "engine/core/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model.h"
#include "engine/render/render_component.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using CameraMaths = testing::WorldTest;

// Each conversion is checked against its inverse, with the camera both moved and turned, so a
// mapping that ignored position or rotation would not come back to the same point.
TEST_F(CameraMaths, ScreenPointsRaysAndViewportPointsAgree) {
  Camera::SetScreenSize({540, 960});
  auto o = Object::Create("Camera");
  o->SetPosition({1, 2, -10});
  o->SetLocalEulerAngles({10, 20, 0});
  auto cam = o->Add<Camera>();

  // Straight ahead lands in the middle; +x of the camera is to the right, +y up.
  Vec3 ahead = o->Position() + o->Forward() * 7.0f;
  // Screen points are in pixels, so straight ahead is half of 540 by 960, or (270, 480). Their z
  // is the depth in world units, here the 7 walked along Forward().
  Vec3 mid = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(mid.x, 270, 0.01);
  EXPECT_NEAR(mid.y, 480, 0.01);
  EXPECT_NEAR(mid.z, 7, 1e-4);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->Right()).x, 270);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->Up()).y, 480);

  for (Vec2 screen : {Vec2(10, 20), Vec2(500, 900), Vec2(270, 100)}) {
    Ray r = cam->ScreenPointToRay(screen);
    Vec3 p = r.GetPoint(25);
    // The ray point lies 25 units from the ray's start, but back.z is depth along the camera's
    // forward axis, which is less for rays off the middle. ScreenToWorldPoint therefore gets
    // back.z and not 25.
    Vec3 back = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, screen.x, 0.05);
    EXPECT_NEAR(back.y, screen.y, 0.05);
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, back.z});
    EXPECT_NEAR(glm::distance(w, p), 0, 1e-3);
  }
  Vec3 corner = cam->ViewportToWorldPoint({0, 1, 5});  // top left, 5 m ahead
  Vec3 v = cam->WorldToViewportPoint(corner);
  EXPECT_NEAR(v.x, 0, 1e-4);
  EXPECT_NEAR(v.y, 1, 1e-4);
  EXPECT_NEAR(v.z, 5, 1e-4);

  cam->orthographic = true;
  cam->orthographicSize = 4;
  // orthographicSize is half the height of the view: 4 units up from the axis is exactly the top
  // edge, y = 1. The 3 units of depth have no say in that.
  Vec3 top = cam->WorldToViewportPoint(o->Position() + o->Forward() * 3.0f + o->Up() * 4.0f);
  EXPECT_NEAR(top.y, 1, 1e-4);
}

// A shifted lens moves what the camera sees across the picture, in either projection, and rays from
// the picture still find the points drawn there.
TEST_F(CameraMaths, ALensShiftSlidesThePictureWithoutTurningTheCamera) {
  Camera::SetScreenSize({960, 540});
  auto o = Object::Create("Camera");
  o->SetLocalEulerAngles({15, -30, 0});
  auto cam = o->Add<Camera>();
  // The shift is a fraction of the picture and adds to the middle: 0.5 - 0.25 = 0.25 across and
  // 0.5 + 0.1 = 0.6 up.
  cam->lensShift = {-0.25f, 0.1f};
  for (bool orthographic : {false, true}) {
    cam->orthographic = orthographic;
    Vec3 ahead = o->Position() + o->Forward() * 12.0f;
    Vec3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.25, 1e-4) << "a quarter of the width left of the middle";
    EXPECT_NEAR(v.y, 0.6, 1e-4);
    EXPECT_GT(cam->WorldToViewportPoint(ahead + o->Right()).x, v.x) << "+x still draws to the right";
    Ray r = cam->ViewportPointToRay({0.25f, 0.6f});
    // The distance is measured from r.origin and not from the camera, because an orthographic ray
    // starts at its own place on the view plane rather than at the camera's position.
    EXPECT_NEAR(glm::distance(r.GetPoint(glm::distance(r.origin, ahead)), ahead), 0, 1e-3);
  }
}

TEST_F(CameraMaths, MainIsTheLowestDepthScreenCamera) {
  auto a = Object::Create("A")->Add<Camera>();
  auto b = Object::Create("B")->Add<Camera>();
  auto c = Object::Create("C")->Add<Camera>();
  // Depths run against the order of creation, so neither Main() nor All() can pass by returning
  // cameras as they were made.
  a->depth = 2;
  b->depth = 1;
  c->depth = 0;
  // The render target takes c out of the running for Main() although its depth is lowest; b, at 1,
  // wins over a, at 2.
  c->targetTexture = Texture::RenderTarget(8, 8);
  EXPECT_EQ(Camera::Main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), a);
  // Disabling b drops it from All(), while c stays in the list despite drawing to a texture, and
  // comes first because the list is ordered by depth.
  ASSERT_EQ(Camera::All().size(), 2u);
  EXPECT_EQ(Camera::All()[0], c);
}

using RenderMaterials = testing::WorldTest;

TEST_F(RenderMaterials, PerRendererCopiesAreMadeOnceAndKeepTexturesAlive) {
  // The properties come from the uniforms declared in the source text, so HasProperty() can be
  // tested without compiling anything on a device.
  auto shader = Shader::FromSource("test", "uniform vec4 color;\nuniform sampler2D mainTex;\nuniform float gloss;\n");
  EXPECT_TRUE(shader->HasProperty("color"));
  EXPECT_TRUE(shader->HasProperty("mainTex"));
  EXPECT_FALSE(shader->HasProperty("missing"));

  auto shared = std::make_shared<Material>(shader, "paint");
  shared->SetColor("color", Color::Rgb(0x102030));
  shared->SetFloat("nonsense", 3);  // kept, and ignored by drawing
  EXPECT_FALSE(shared->HasProperty("nonsense"));
  // HasProperty() asks the shader, GetFloat() asks the material's stored values. A name the shader
  // lacks still reads back, and one never set reads as 0.
  EXPECT_EQ(shared->GetFloat("nonsense"), 3);
  EXPECT_EQ(shared->GetFloat("unset"), 0);

  auto one = Object::Create("One")->Add<MeshRenderer>(shapes::Box(), shared);
  auto two = Object::Create("Two")->Add<MeshRenderer>(shapes::Box(), shared);
  // Material() gives this renderer its own copy and keeps it, so later writes through it leave the
  // shared material and the second renderer alone. SharedMaterial() makes no copy.
  auto own = one->Material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(one->Material(), own);  // the same copy on every access
  own->SetColor("color", Color::Rgb(0xff0000));
  EXPECT_EQ(shared->GetColor("color"), Color::Rgb(0x102030));
  EXPECT_EQ(two->SharedMaterial(), shared);

  // The block's own pointer is gone when the scope closes, so the weak pointer stays alive only if
  // the material holds a strong reference to the texture.
  std::weak_ptr<Texture> watch;
  {
    auto tex = std::make_shared<Texture>(Image(2, 2), "dirt");
    watch = tex;
    own->SetTexture("mainTex", tex);
  }
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(own->GetTexture("mainTex")->Name(), "dirt");

  own->EnableKeyword("EMISSION");
  EXPECT_TRUE(own->IsKeywordEnabled("EMISSION"));
  EXPECT_FALSE(shared->IsKeywordEnabled("EMISSION"));
  // Switching a keyword off removes it from the list rather than keeping it with a false value,
  // hence the empty Keywords().
  own->SetKeyword("EMISSION", false);
  EXPECT_TRUE(own->Keywords().empty());
  EXPECT_EQ(shared->RenderQueue(), render_queue::OPAQUE);
  // No queue is set by hand here: RenderQueue() follows the blend mode, moving from OPAQUE to
  // TRANSPARENT as soon as blend changes.
  shared->blend = BlendMode::Alpha;
  EXPECT_EQ(shared->RenderQueue(), render_queue::TRANSPARENT);

  ShaderGlobals::SetFloat("wind", 0.5f);
  ShaderGlobals::SetColor("tint", Color::Rgb(0x336699));
  EXPECT_EQ(ShaderGlobals::GetFloat("wind"), 0.5f);
  EXPECT_EQ(ShaderGlobals::GetColor("tint"), Color::Rgb(0x336699));
}


TEST(RenderPictures, PngRoundTripKeepsTheBottomRowFirst) {
  Image image(3, 2);
  image.Fill(Color::Rgb(0x0000ff));
  // PNG stores its top row first, while row 0 of an Image is the bottom. If only one of encoder
  // and decoder turned the rows over, the red pixel would return at (0, 1). The unequal sides also
  // expose swapped width and height.
  image.SetPixel(0, 0, Color::Rgb(0xff0000));  // bottom left
  auto png = EncodePng(image);
  ASSERT_FALSE(png.empty());
  Image back = DecodeImage(png, "round trip");
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(RenderPictures, BrokenOrMissingPicturesNameTheirAddress) {
  // The bytes open like a PNG signature and then depart from it, so a check of the first four
  // bytes alone would let them through.
  std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  try {
    DecodeImage(junk, "ui/icons/fuel");
    FAIL() << "decoded junk";
  } catch (const PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("ui/icons/fuel"), std::string::npos);
  }
  EXPECT_THROW(LoadImageFile("/nonexistent/picture.png", "ui/none"), PictureError);
  EXPECT_THROW(Shader::Find("no_such_shader"), ShaderError);
}

// A triangle under a moved parent node, with a red material; buffer embedded as base64.
constexpr const char* TRIANGLE_GLTF = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Body", "translation": [1, 2, 3], "children": [1]},
            {"name": "Panel", "mesh": 0, "rotation": [0, 0.7071068, 0, 0.7071068], "extras": {"seats": [2]}}],
  "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

using RenderModels = testing::WorldTest;

TEST_F(RenderModels, GltfBecomesMirroredMeshesMaterialsAndObjects) {
  std::string text = TRIANGLE_GLTF;
  Model model = LoadModel({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "cars/test");
  ASSERT_EQ(model.meshes.size(), 1u);
  const Mesh& mesh = *model.meshes[0].mesh;
  ASSERT_EQ(mesh.positions.size(), 3u);
  // The importer negates x for positions, so the corner at (1, 0, 0) arrives at (-1, 0, 0). Node
  // translations get the same treatment: (1, 2, 3) becomes (-1, 2, 3).
  EXPECT_EQ(mesh.positions[1], Vec3(-1, 0, 0));  // glTF's +x is our -x
  // Mirroring one axis reverses the order in which the corners run round the face. Swapping the
  // last two indices, 0 1 2 to 0 2 1, restores the facing.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
  // The triangle faces +z there and here; the turned winding keeps its computed normal so.
  EXPECT_NEAR(mesh.normals[0].z, 1, 1e-5);
  ASSERT_EQ(model.materials.size(), 1u);
  EXPECT_EQ(model.materials[0].baseColor, Color::Rgb(0xff0000));
  // Only node 0 is a root; node 1 is reached as its child.
  ASSERT_EQ(model.roots, std::vector<int>{0});
  EXPECT_EQ(model.nodes[0].position, Vec3(-1, 2, 3));

  auto root = Instantiate(model);
  EXPECT_TRUE(root->ActiveInHierarchy());
  // By default the instance gets a root object of its own above the scene's nodes, so the path
  // from it begins with "Body".
  auto panel = root->Find("Body/Panel");
  ASSERT_TRUE(panel);
  auto renderer = panel->Get<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->SharedMaterial()->GetColor("color"), Color::Rgb(0xff0000));
  // glTF's +90 degrees about y turns its +z to its +x; mirrored, our +z turns to our -x.
  Vec3 f = panel->Forward();
  EXPECT_NEAR(f.x, -1, 1e-4);
  EXPECT_NEAR(f.z, 0, 1e-4);
  // What the author attached to a node comes along as it stands.
  EXPECT_TRUE(model.nodes[0].extras.IsNull());
  // Extras stay with the node that carried them, and a node without any gives a null value, as
  // node 0 shows.
  auto seats = model.nodes[1].extras.Find("seats");
  ASSERT_TRUE(seats && seats->Size() == 1);
  EXPECT_EQ((*seats->Items())[0].GetInt(), 2);

  // The scene's one root as the instance's own root, with its name and placement.
  std::vector<Ref<Object>> built;
  auto holder = Object::Create("Holder");
  // With sceneRootIsInstanceRoot there is no extra object on top: Body itself is returned and
  // hangs directly under holder. builtNodes receives the created objects in the order of
  // model.nodes, Body and then Panel.
  auto body = Instantiate(model, holder, {.sceneRootIsInstanceRoot = true, .builtNodes = &built});
  EXPECT_EQ(body->Name(), "Body");
  EXPECT_EQ(body->Parent(), holder);
  EXPECT_EQ(body->LocalPosition(), Vec3(-1, 2, 3));
  EXPECT_TRUE(body->ActiveInHierarchy());
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0], body);
  EXPECT_EQ(built[1], body->Find("Panel"));
}

TEST(RenderModelErrors, MissingOrBrokenModelsNameTheirAddress) {
  try {
    LoadModel("/nonexistent/car.glb", "cars/buggy");
    FAIL() << "loaded a missing model";
  } catch (const ModelError& e) {
    EXPECT_NE(std::string(e.what()).find("cars/buggy"), std::string::npos);
  }
  // This is valid JSON, but POSITION names accessor 7 and the model has no accessors, so loading
  // must fail on the reference rather than on the syntax.
  std::string broken =
      R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 7}}]}]})";
  try {
    LoadModel({reinterpret_cast<const uint8_t*>(broken.data()), broken.size()}, "cars/broken");
    FAIL() << "loaded a broken model";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("cars/broken"), std::string::npos);
  }
  // The explicit length and the separate run of zeros are needed because a plain C string would
  // end at the first zero byte. Magic and version 2 fill 8 bytes as in a real binary glTF;
  // "garbage" then stands where the length and chunks belong.
  std::string junk = std::string("glTF\x02", 5) + std::string(3, '\0') + "garbage";
  EXPECT_THROW(LoadModel({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}, "cars/junk"), ModelError);
}

TEST(RenderHost, WithoutADisplayItSaysSoInOneLine) {
  // The value is copied into a string because the pointer from getenv may not survive the unsetenv
  // calls below. An empty optional means the variable was not set, which differs from set but
  // empty.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto driver = keep("SDL_VIDEODRIVER"), display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  try {
    Application app;
    FAIL() << "opened a window without a display";
  } catch (const HostError& e) {
    // The whole text is compared, so any change to the wording of the message has to be made here
    // too.
    EXPECT_STREQ(e.what(), "no display: set DISPLAY or run with SDL_VIDEODRIVER=offscreen");
  }
  // Only variables that existed are put back; the others stay unset, as they were found. Later
  // tests in the same process see this environment.
  if (driver) setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
}

}  // namespace
}  // namespace dravik
