/*
 * Carries out the sky and lighting changes a weather asks for: it moves the dome, finds sky assets
 * by path, hangs the star container, builds the temporary sun flare, bakes the reflection probe
 * and swaps studio lights. The dome is reached through one registered instance, kept in two
 * file-level variables that change together. The flare copy and the scene's weather are instead
 * looked up among the root objects of the loaded scenes on each call. A bake ends in shader
 * globals that hold the six face colours.
 */
#include "visuals/world/sky.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "visuals/world/weather.h"

namespace dravik {

namespace {
Sky* skyInstance = nullptr;
WeakHandle skyHandle;
}  // namespace

// ---- Sky ----

Sky::Sky() {
  // A dome created while the registered one lives does not replace it; the handle, not the raw
  // pointer, tells whether that one is still there.
  if (!skyHandle.IsAlive()) {
    skyInstance = this;
    skyHandle = WeakHandle::Of(this);
  }
}

Sky::~Sky() {
  // Only the registered dome clears the registration, so destroying a second one leaves Instance()
  // working.
  if (skyInstance == this) {
    skyInstance = nullptr;
    skyHandle = {};
  }
}

Ref<Sky> Sky::Instance() { return skyHandle.IsAlive() ? Ref<Sky>(skyInstance) : Ref<Sky>(); }

void Sky::FollowTarget(Ref<Object> target) {
  if (auto sky = Instance()) sky->followTarget = target;
}

void Sky::AlignToTransform(const Object& target) {
  if (auto sky = Instance()) sky->Owner().SetPosition(target.Position());
}

void Sky::OnEnable() {
  if (auto mesh = Owner().GetInChildren<MeshRenderer>()) mesh->Owner().SetLocalPosition({0, 0, skyAltitude});
}

// Copies the position only, so the dome keeps its own rotation. Running after the updates lets it
// pick up where the target has moved in this frame.
void Sky::LateUpdate() {
  if (followTarget) Owner().SetPosition(followTarget->Position());
}

// ---- SkyLibrary ----

std::map<std::string, std::shared_ptr<const SkyTexture>, std::less<>>& SkyLibrary::Store() {
  // Built on first use. The transparent comparison lets Find look up a string_view without making
  // a string.
  static std::map<std::string, std::shared_ptr<const SkyTexture>, std::less<>> store;
  return store;
}
void SkyLibrary::Add(std::string path, std::shared_ptr<const SkyTexture> sky) { Store()[std::move(path)] = std::move(sky); }
std::shared_ptr<const SkyTexture> SkyLibrary::Find(std::string_view path) {
  auto it = Store().find(path);
  return it == Store().end() ? nullptr : it->second;
}
void SkyLibrary::Clear() { Store().clear(); }

// ---- Stars ----

Quat Stars::Zenith() const {
  // Longitude turns about the vertical. Only a negative latitude adds a tilt: -30 gives -60
  // degrees about the right axis.
  Quat q = AngleAxis(viewLongitude, axis::UP);
  if (viewLatitude < 0) q = q * AngleAxis(-90 - viewLatitude, axis::RIGHT);
  return q;
}

Ref<Object> Stars::CreateStars() {
  auto dome = Weather::SkyDome();
  if (!dome) return {};  // nothing to hang the stars on
  auto container = Object::Create("StarsContainer", dome);
  container->SetLocalPose(Vec3(0), IDENTITY);
  container->SetLocalScale(Vec3(1));
  double local = World::Get().Wall().LocalNow();
  double dayHours = std::fmod(local / 3600, 24.0);
  // fmod keeps the sign of its input, so a negative clock value is brought back into 0 to 24.
  if (dayHours < 0) dayHours += 24;
  float h = std::floor(static_cast<float>(dayHours));
  float m = std::floor(static_cast<float>((dayHours - h) * 60));
  // A full day is one turn, 15 degrees an hour: 06:30 gives 6.5 * 15 + 90 = 187.5 degrees.
  container->SetRotation(Zenith() * AngleAxis((h + m / 60) * 15 + 90, axis::UP));
  return container;
}

Task Stars::task_TestRotation(Ref<Object> container) {
  float t = 0;
  for (;;) {
    co_await NextFrame{};
    t += 1;
    if (container) container->SetRotation(Zenith() * AngleAxis(t, axis::UP));
  }
}

// ---- LensFlareHelper ----

namespace {
// Sees only active roots with the reserved name, so a copy still being set up is not found.
Ref<Object> FindTempFlare() {
  for (Scene* scene : World::Get().Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      if (root->ActiveInHierarchy() && root->Name() == LensFlareHelper::TEMP_OBJECT_NAME) return root;
  return {};
}
}  // namespace

void LensFlareHelper::ClearExistingFlareObject() {
  if (auto temp = FindTempFlare()) Object::Destroy(temp);
}

Ref<LensFlare> LensFlareHelper::TemporaryFlare() {
  auto temp = FindTempFlare();
  return temp ? temp->Get<LensFlare>() : Ref<LensFlare>();
}

// Does not remove an earlier copy, so ClearExistingFlareObject has to run first or both stay. The
// template is switched off even when the new sky has no flare.
void LensFlareHelper::UpdateSceneLensFlare(const std::optional<SkyTexture::LensFlareSettings>& settings,
                                           const Object& weather, float altitude, float azimuth) {
  auto own = Get<LensFlare>();
  if (own && own->Enabled()) own->SetEnabled(false);
  if (!settings || !settings->flare) return;
  // The copy is a root of its own, named and untagged, so that the next weather finds and clears it.
  auto copy = Object::CreateInactive(TEMP_OBJECT_NAME);
  copy->SetTag("Untagged");
  copy->SetLocalPosition({0, 0, -1});
  copy->SetLocalScale(Vec3(1));
  copy->LookAt(weather.Position());
  // Both turns are applied on the left, about world axes: altitude first, held to 0 to 90, then
  // azimuth. Swapping them would tilt the flare about the wrong axis for its heading.
  copy->SetRotation(AngleAxis(Clamp(altitude, 0, 90), axis::RIGHT) * copy->Rotation());
  copy->SetRotation(AngleAxis(azimuth, axis::UP) * copy->Rotation());
  auto flare = copy->Add<LensFlare>();
  flare->elements = settings->flare->elements;
  // The tint goes into the flare's own elements, as the asset is const and shared.
  for (auto& e : flare->elements) e.color = e.color * settings->color;
  flare->texture = settings->flare->texture;
  flare->brightness = settings->brightness;
  flare->fadeSpeed = settings->fadeSpeed * 50;
  if (own) flare->occluders = own->occluders;
  flare->SetEnabled(GraphicsDetailManager::CurrentDetailLevel() != DetailLevel::Low);
  lensFlare = flare;
  // Shown only now that the flare is fully set; from here on FindTempFlare can find it.
  copy->SetActive(true);
}

// ---- ReflectionHelper ----

void ReflectionHelper::BakeReflection(Ref<Camera> probeCamera, Color background) {
  // Borrows the probe camera: its position and rotation are saved, moved to the probe for the bake
  // and put back afterwards. The dome is brought along so that it is centred on the probe in the
  // picture.
  if (!probeCamera) return;
  auto& cam = probeCamera->Owner();
  Vec3 oldPosition = cam.Position();
  Quat oldRotation = cam.Rotation();
  probeCamera->backgroundColor = background;
  cam.SetPositionAndRotation(Owner().Position(), Owner().Rotation());
  probeCamera->cullingMask = cullingMask;
  Sky::AlignToTransform(cam);
  std::array<Color, 6> faces;
  // Without a renderer these values stand, so all six environment colours equal the background.
  faces.fill(background);
  std::shared_ptr<Texture> cube;
  if (Renderer::Exists()) {
    cube = Texture::Cubemap(std::max(resolution, 1), "ReflectionProbe");
    CubemapOptions options;
    options.size = resolution;
    options.cullingMask = cullingMask;
    options.clearColor = background;
    options.into = cube;
    faces = Renderer::Get().RenderCubemap(Owner().Position(), options).faces;
  }
  cam.SetPositionAndRotation(oldPosition, oldRotation);
  UseBake(faces, std::move(cube));
}

void ReflectionHelper::UseBake(const std::array<Color, 6>& faces, std::shared_ptr<Texture> cube) {
  bakedFaces = faces;
  // Without a renderer (a test without a window) a cubemap that holds nothing stands for the bake.
  cubemap = cube ? std::move(cube) : Texture::Cubemap(1, "ReflectionProbe");
  ExtractEnvironmentColors(faces);
  baked = true;
}

void ReflectionHelper::ExtractEnvironmentColors(const std::array<Color, 6>& faces) {
  static constexpr const char* NAMES[] = {"_EnvColor_posX", "_EnvColor_negX", "_EnvColor_posY",
                                          "_EnvColor_negY", "_EnvColor_posZ", "_EnvColor_negZ"};
  // The names run in the order of the faces, +x, -x, +y, -y, +z, -z; reordering either one would
  // light surfaces from the wrong side.
  for (size_t i = 0; i < 6; ++i) ShaderGlobals::SetColor(NAMES[i], faces[i]);
}

// ---- StudioLights ----

namespace {
Ref<Weather> SceneWeather() {
  Ref<Weather> found;
  for (Scene* scene : World::Get().Scenes().Loaded())
    for (auto& root : scene->RootObjects())
      if (!found) found = root->GetInChildren<Weather>();
  return found;
}
}  // namespace

void StudioLights::Enable(std::shared_ptr<StudioLights> set) {
  if (auto weather = SceneWeather()) weather->ActivateStudioLights(std::move(set));
}

void StudioLights::Disable() {
  if (auto weather = SceneWeather()) weather->ActivateStudioLights(nullptr);
}

}  // namespace dravik
