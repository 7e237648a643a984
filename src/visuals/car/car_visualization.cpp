#include "visuals/car/car_visualization.h"

#include <algorithm>
#include <map>

#include "audio/audio_content.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite_renderer.h"
#include "simulation/camera/game_camera.h"
#include "simulation/track/paint_brush.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_root.h"
#include "toolbox/core/layers.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "toolbox/prefs/prefs_value.h"
#include "visuals/car/car_material_config.h"
#include "visuals/car/exhaust_particles.h"
#include "visuals/car/paint_config.h"
#include "visuals/race_context.h"
#include "visuals/world/road_guides.h"
#include "visuals/world/world_label.h"

namespace dravik {
namespace {

// A development switch that silences one kind of car effect, read where no preferences are in use too.
bool Switched(const PrefsBool& value) {
  try {
    return value.Value();
  } catch (const NullInstanceException&) {
    return false;  // no preferences in use (a test): every effect is on
  }
}

// An assembly point as streamed: its slot and its first part.
struct CarPart : IAssembly {
  std::string id;
  AssemblySlot slot;
  std::string ID() const override { return id; }
  std::vector<AssemblySlot> GetAssemblyItems(Gender) const override { return {slot}; }
  std::vector<TargetType> ExcludeSlots() const override { return {}; }
};

// The opponents' names: where cars bunch up, the nearest name reads and the others give way.
LabelCrowd& NameTags() {
  static LabelCrowd crowd(CarVisualization::NAME_TAG_MAX_DISTANCE);
  return crowd;
}
uint64_t NewNameTagId() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace

void CarVisualization::Awake() {
  rigTransform = Object::Create("RigTransform", OwnerRef());
  avatarSet = Owner().GetOrAdd<AvatarSet>();
  effects = AddCarEffects(OwnerRef());
  // The name over an opponent, always upright.
  auto tag = Object::Create("NameTag", OwnerRef());
  tag->SetLocalPosition(NAME_TAG_POSITION);
  nameTag = tag->Add<TextMesh>();
  StyleWorldLabel(*nameTag, 40, 3, 0.012f);
  nameTag->style.richText = false;  // a name is the player's own text, shown as written
  nameTagSize = tag->LocalScale();
  // A dark plate behind the name, as wide as the name is long.
  auto plate = Object::Create("NameTagBackground", tag);
  plate->SetLocalPosition({0, 0, 0.02f});
  nameTagBackground = plate->Add<SpriteRenderer>();
  nameTagBackground->size = NAME_TAG_PLATE;
  nameTagBackground->color = Color::Rgb(0x14171c, 0.55f);
  nameTagBackground->castShadows = nameTagBackground->receiveShadows = false;
  nameTagId = NewNameTagId();
  SetNameTag(std::nullopt);
  effectHolder = Object::Create("EffectHolder", OwnerRef());
  effectHolder->SetLocalPosition({0, 3.3f, 0});
  for (int i = 0; i < 3; ++i) {
    auto item = Object::Create("EffectText", effectHolder);
    auto effect = item->Add<CarEffectItem>();
    effect->effectValue = item->Add<TextMesh>();
    effect->effectValue->style.size = 56;
    effect->effectValue->style.weight = FontWeight::Bold;
    effect->effectValue->style.outlineColor = Color::Rgb(0x14171c, 0.9f);
    effect->effectValue->style.outlineWidth = 3;
    effect->effectValue->metresPerPixel = 0.012f;
    item->SetActive(false);
    effectPool.push_back(effect);
  }
}

void CarVisualization::SetNameTag(std::optional<std::string> name) {
  if (!nameTag) return;
  bool shown = name.has_value() && !name->empty();
  nameTag->Owner().SetActive(shown);
  nameTagSize = nameTag->Owner().LocalScale();
  if (name) {
    nameTag->SetText(*name);
    nameTag->Changed();
  }
  if (nameTagBackground) {
    // Characters, not bytes: a name in any script gets a plate its own length.
    size_t characters = 0;
    for (char c : name.value_or(""))
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    nameTagBackground->Owner().SetLocalScale({static_cast<float>(characters) * 0.145f, 0.9f, 1});
    nameTagBackground->Owner().SetActive(shown);
  }
}

void CarVisualization::ShowEffect(int value) {
  double now = Time::Now();
  double delay = effectTimestamp + EFFECT_MIN_DELAY - now;
  effectTimestamp = now + std::max(delay, 0.0);
  StartTask(task_ShowEffect(static_cast<float>(delay), value));
}

Task CarVisualization::task_ShowEffect(float delay, int value) {
  if (delay > 0) co_await Seconds(delay);
  // The next text of the pool: a free one, else the oldest is taken back.
  Ref<CarEffectItem> item;
  for (auto& e : effectPool)
    if (e && !e->Owner().ActiveSelf()) {
      item = e;
      break;
    }
  if (!item && !effectPool.empty()) {
    item = effectPool.front();
    std::rotate(effectPool.begin(), effectPool.begin() + 1, effectPool.end());
  }
  if (!item) co_return;
  item->Owner().SetActive(true);
  item->Set(value);
}

void CarVisualization::OnDestroy() {
  NameTags().Remove(nameTagId);
  if (loadedCombiner) loadedCombiner->Release();
  // Detached into world space: it goes with the car.
  if (effects.tyreTrailController) Object::Destroy(effects.tyreTrailController->OwnerRef());
}

Task CarVisualization::task_Initialize(DataCarAssembly assembly, Racer who) {
  initialized = false;
  racer = who;
  auto handle = AddressablesManager::LoadAsset<Model>(assembly.combiner, AssetLoadMode::Scene);
  loadedCombiner = handle;
  co_await handle.Yield();
  auto model = handle.GetAsset();
  if (!model) {
    handle.Release();
    loadedCombiner.reset();
    FinalizeStreaming("Failed to load combiner " + assembly.combiner + ", asset was not found!");
    co_return;
  }
  auto rig = BuildCarRig(*model, rigTransform);
  combiner = rig->Get<CombineInfo>();
  combiner->InitializeSuspension();
  combiner->SetVisible(false);  // shown once every part is in
  std::vector<TargetType> slots;
  for (auto& point : assembly.assemblyPoints) {
    auto items = point.GetAssemblyItems(Gender::Undefined);
    if (items.empty()) continue;  // a point with no part fills no slot
    auto part = std::make_shared<CarPart>();
    part->id = point.ID();
    part->slot = items.front();
    parts.push_back(part);
    slots.push_back(point.AttachTarget());
  }
  avatarSet->InitializeAsCar(combiner, AvatarSet::ItemsFromCar(parts, slots));
  chassis = rig->Get<Chassis>();
  if (chassis) chassis->Initialize(OwnerRef(), rigTransform, racer.sphereRadius, racer.localPlayer, racer.remote);
  engine = rig->Add<EngineSimulation>();
  engine->Initialize(chassis, racer.localPlayer, !racer.visualOnly);
  InitializeEffects();
  StartTask(task_Stream());
}

Task CarVisualization::task_Stream() {
  co_await NextFrame();
  co_await Until([this] { return !avatarSet->IsStreaming(); });
  FinalizeStreaming(std::nullopt);
  if (StreamingError()) co_return;
  PostInitialize();
  if (racer.visualOnly) PrepareForStaticDisplay();
  // Never shown half-painted.
  co_await Until([this] {
    for (auto& c : carCustomizers)
      if (c && c->IsLoading()) return false;
    return true;
  });
  combiner->SetVisible(true);
}

void CarVisualization::FinalizeStreaming(std::optional<std::string> error) {
  if (initialized) return;
  initialized = true;
  streamingError = std::move(error);
}

std::optional<std::string> CarVisualization::StreamingError() const {
  if (!initialized) return "Not initialized yet!";
  if (streamingError) return streamingError;
  if (!avatarSet) return "Avatar set not loaded!";
  return avatarSet->StreamingError();
}

float CarVisualization::CurrentSpeed() const {
  return chassis ? glm::length(chassis->LatestData().common.physicsVelocity) : 0.0f;
}

// The parts' paint takes the car paint shader, and a customizer on each part writes the racer's choices.
void CarVisualization::PostInitialize() {
  auto paintShader = Shader::Find("car_paint");
  auto paintConfig = chassis ? chassis->Owner().GetOrAdd<PaintConfig>() : Ref<PaintConfig>();
  // The four wheels of a car share its copy of each wheel material (they get dirty together), so
  // that the renderer draws them as one. Each wheel is built with materials of its own, so a copy is
  // found by what it paints: a submesh of the wheel mesh, which all wheels of one model share.
  std::map<std::pair<const Mesh*, size_t>, std::shared_ptr<Material>> wheelCopies;
  auto isWheel = [](TargetType t) {
    return t == TargetType::WheelLF || t == TargetType::WheelLB || t == TargetType::WheelRF || t == TargetType::WheelRB;
  };
  for (const auto& target : combiner->BoundTargets()) {
    if (!target.gameObject) continue;
    std::vector<CarCustomizer::CustomizableRendererMaterials> slots;
    for (auto& r : target.gameObject->GetAllInChildren<MeshRenderer>(true)) {
      CarCustomizer::CustomizableRendererMaterials entry{r, {}};
      auto sources = r->materials;
      auto& materials = r->Materials();
      if (isWheel(target.target) && r->mesh)
        for (size_t i = 0; i < materials.size() && i < sources.size(); ++i) {
          if (!sources[i]) continue;
          auto [copy, fresh] = wheelCopies.emplace(std::make_pair(r->mesh.get(), i), materials[i]);
          if (!fresh) materials[i] = copy->second;
        }
      for (size_t i = 0; i < materials.size(); ++i) {
        auto& m = materials[i];
        if (!m || m->Name() != "Paint") continue;
        Color base = m->GetColor("color");
        m->SetShader(paintShader);
        m->SetColor("_BaseColor", base);
        m->SetFloat("reflectivity", 0.45f);
        entry.materialIndices.push_back(static_cast<int>(i));
      }
      if (!entry.materialIndices.empty()) slots.push_back(entry);
    }
    if (slots.empty()) continue;
    auto customizer = target.gameObject->GetOrAdd<CarCustomizer>();
    customizer->customizableRendererMaterials = std::move(slots);
    customizer->Initialize(racer.customizationItems, racer.carId, paintConfig, racer.ghost);
    carCustomizers.push_back(customizer);
  }
  customizersBound = true;
  SetCustomizations(racer.customizations);

  auto config = CarMaterialConfig::Instance();
  if (racer.ghost) {
    // A ghost is one see-through shell, faded in as it leaves the player.
    auto ghost = std::make_shared<Material>(Shader::Find("ghost"), "ghost");
    ghost->blend = BlendMode::Alpha;
    ghost->SetColor("color", Color::Rgb(0x9fd4ff));
    ghost->SetFloat("_Alpha", 0);
    ghostMatInstance = ghost;
    auto reclothe = [&](const Ref<RenderComponent>& r) {
      if (auto* mesh = dynamic_cast<MeshRenderer*>(r.Get()))
        for (auto& m : mesh->Materials()) m = ghost;
    };
    for (auto& r : avatarSet->GatherRenderers()) reclothe(r);
    for (auto& r : combiner->SuspensionRenderers()) reclothe(r);
  } else {
    for (auto& r : avatarSet->GatherRenderers())
      if (auto* mesh = dynamic_cast<MeshRenderer*>(r.Get()))
        for (auto& m : mesh->Materials())
          if (m && m->HasProperty("_DirtPower") &&
              std::find(muddyMaterials.begin(), muddyMaterials.end(), m) == muddyMaterials.end()) {
            muddyMaterials.push_back(m);
            m->SetFloat("_DirtPower", 0);
            m->SetFloat("shader_DirtMax", config ? config->dirtMaximum : 0);
            if (config) {
              m->SetColor("_Color3", config->dirtColor);
              m->SetFloat("_dirtSmoothness", config->dirtSmoothness);
              m->SetFloat("_DirtNormalStrenght", config->dirtNormalStrength);
            }
          }
    shader_DirtMax = muddyMaterials.empty() || !config ? 0 : config->dirtMaximum;
  }
  if (chassis) {
    // A track without its own look gives the cars a fresh one's defaults.
    chassis->SetLightsActive(config && config->lights, config ? config->lightColor : CarMaterialConfig::DEFAULT_LIGHT_COLOR,
                             config ? config->lightIntensity : CarMaterialConfig::DEFAULT_LIGHT_INTENSITY);
    chassis->SetShadowColor(config ? config->shadowColor : CarMaterialConfig::DEFAULT_SHADOW_COLOR,
                            config ? config->shadowIntensity : CarMaterialConfig::DEFAULT_SHADOW_INTENSITY);
    chassis->EnableProps();
  }
  // The player's exhaust smokes and backfires in the start game.
  if (racer.localPlayer && engine && chassis && !chassis->boostEmitters.empty()) {
    auto exhaust = BuildExhaust(chassis->boostEmitters.front());
    exhaust->SetChassis(chassis);
    engine->SetExhaust(exhaust);
  }
  // The player hears the ground, the boost and the landings; the engine sound is the engine's own.
  if (racer.localPlayer && !racer.visualOnly) {
    auto setup = GameCarAudio();
    setup.withEngine = false;
    carAudio = Owner().Add<CarAudio>(std::move(setup));
    carAudio->Initialize();
  }
  // Over bots, ghosts and remote players; never over the player's own car.
  SetNameTag(!racer.localPlayer && !racer.visualOnly && !racer.name.empty() ? std::optional<std::string>(racer.name)
                                                                            : std::nullopt);
}

Ref<ParticleSystem> CarVisualization::BuildSparks(Ref<Object> parent) {
  // Display-only cars (podiums, menus) never scrape.
  if (racer.visualOnly) return {};
  return BuildCollisionSparks(parent);
}

Vec3 CarVisualization::VisualPoint(Vec3 point, Vec3 spherePosition) const {
  float offset = chassis ? chassis->PosOffset() : racer.sphereRadius;
  return point - spherePosition + Owner().Position() + axis::UP * offset;
}

void CarVisualization::SetCustomizations(const CarCustomizer::Choices& choices) {
  if (!customizersBound) {
    // Before the parts are in, choices lie over the racer's own and wait for the customizers.
    for (const auto& [type, id] : choices) racer.customizations[type] = id;
    return;
  }
  racer.customizations = choices;
  for (auto& c : carCustomizers)
    if (c) c->TrySetCustomizations(choices);
}

void CarVisualization::InitializeEffects() {
  if (!chassis || !combiner) return;
  auto addTrail = [](Ref<Object> parent, const StripStyle& style, float time) {
    auto trail = parent->Add<TrailRenderer>();
    trail->style = style;
    trail->time = time;
    trail->minVertexDistance = 0.25f;
    trail->castShadows = trail->receiveShadows = false;
    return trail;
  };
  if (effects.tireFeedback) {
    std::vector<Ref<TrailRenderer>> trails;
    for (auto& anchor : combiner->WheelTrails())
      if (anchor) trails.push_back(addTrail(anchor, effects.driftTrail, effects.driftTrailTime));
    effects.tireFeedback->Initialize(0.5f, trails);
  }
  if (auto top = combiner->TopTrail(); effects.downforceFeedback && top) {
    // The roof trail lies on its side and a little wider.
    top->SetLocalRotation(top->LocalRotation() * AngleAxis(90, axis::FORWARD));
    top->SetLocalScale(Vec3(1.5f));
    effects.downforceFeedback->Initialize(1, {addTrail(top, effects.downforceTrail, effects.downforceTrailTime)});
  }
  if (effects.boostFeedback) effects.boostFeedback->Initialize(chassis->boostEmitters, chassis->vfxBinder);
  if (effects.driftFeedback) effects.driftFeedback->Initialize(chassis->driftRenderers);
  if (effects.doubleBoostFeedback) effects.doubleBoostFeedback->Initialize(chassis->doubleBoostRenderers);
  if (effects.nitroCollectFeedback)
    effects.nitroCollectFeedback->Initialize(chassis->nitroCollectRenderers, chassis->nitroCollectParticles);
  // Everything starts hidden until the first packet asks for it.
  for (ColorFeedbackDriver* d : {static_cast<ColorFeedbackDriver*>(effects.tireFeedback.Get()), static_cast<ColorFeedbackDriver*>(effects.downforceFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(effects.driftFeedback.Get()), static_cast<ColorFeedbackDriver*>(effects.doubleBoostFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(effects.nitroCollectFeedback.Get())})
    if (d) d->SetVisible(false);

  InitializeSurfaceParticles();
  AddMudBrushes();
  if (auto trails = effects.tyreTrailController) {
    MaterialType surface = TrackProperties::HasInstance() ? TrackProperties::Instance()->defaultSurfaceMaterial : MaterialType::Undefined;
    bool local = racer.localPlayer;
    const auto& materials = effects.trailMaterials ? effects.trailMaterials->materials : std::vector<TyreTrailMaterialConfig::TrailMaterial>{};
    if (trails->Initialize(local ? 0.2f : 0.5f, local ? 128 : 2048, surface, materials, effects.skidMaterial)) {
      for (auto& index : tyreIndexes)
        index = trails->AddSkidMark(Owner().Position(), axis::UP, 0.75f, trails->GetNextTrailIndex(),
                                    chassis->LatestData().local.cornerDrifting);
    } else {
      Object::Destroy(trails->OwnerRef());
      effects.tyreTrailController = {};
    }
  }
}

// Each wheel of a car on the track presses its tread into the mud pits it rolls through; its ray looks
// for the pits' track bands alone. Ghosts and cars on display leave no marks.
void CarVisualization::AddMudBrushes() {
  if (racer.ghost || racer.visualOnly || !combiner) return;
  uint32_t mask = Layers::GetMask({TrackMudpit::PAINT_LAYER});
  if (mask == 0) return;
  auto brushTexture = PaintBrush::RoundBrush();
  for (const auto& anchor : combiner->WheelTrails()) {
    if (!anchor) continue;
    auto brush = Object::Create("MudBrush", anchor)->Add<PaintBrush>();
    brush->resolution = TrackMudpit::MUD_TRACK_RESOLUTION;
    brush->brushSize = MUD_BRUSH_SIZE;
    brush->brushTexture = brushTexture;
    brush->layerMask = mask;
    brush->includeTriggers = true;
  }
}

void CarVisualization::SetWheelSensors(std::vector<Ref<CarSensor>> sensors, Ref<CarSensor> sphere) {
  wheelSensors = std::move(sensors);
  sphereSensor = sphere;
  InitializeSurfaceParticles();
}

// Each wheel sensor sprays from the ground under its wheel; none on Low.
void CarVisualization::InitializeSurfaceParticles() {
  auto driver = effects.surfaceParticles;
  if (!driver || driver->Initialized() || !combiner || wheelSensors.size() < 4) return;
  if (GraphicsDetailManager::CurrentDetailLevel() == DetailLevel::Low) return;
  // The rig's wheel anchors run front right, front left, rear right, rear left.
  const auto& anchors = combiner->WheelTrails();
  if (anchors.size() < 4) return;
  using Effect = WheelParticleSlot::Effect;
  std::vector<WheelParticleSlot> slots = {{wheelSensors[0], Effect::FrontLeft, anchors[1]},
                                          {wheelSensors[1], Effect::FrontRight, anchors[0]},
                                          {wheelSensors[2], Effect::RearLeft, anchors[3]},
                                          {wheelSensors[3], Effect::RearRight, anchors[2]}};
  driver->Initialize(slots, chassis ? chassis->vfxBinder : Ref<VfxBinder>(), racer.localPlayer);
}

void CarVisualization::SetUpdateData(const VisualizationPacket& packet) {
  if (StreamingError() || !chassis) return;
  chassis->SetUpdateData(packet);
  if (PlatformHelper::EnableDev() && Switched(DebugValues::Get().disableParticles)) return;
  DriveFeedback(packet);
}

void CarVisualization::DriveFeedback(const VisualizationPacket& packet) {
  const auto& c = packet.common;
  auto on = [](const PrefsBool& value) { return !Switched(value); };
  const auto& dev = DebugValues::Get();
  if (effects.boostFeedback && on(dev.disableParticlesBoost)) effects.boostFeedback->Emit(c.boostEngaged || c.nitroEngaged);
  if (effects.doubleBoostFeedback && on(dev.disableParticlesNitro))
    effects.doubleBoostFeedback->Emit(c.nitroEngaged, DoubleBoostFeedbackDriver::COLOR_BOOST);
  if (effects.nitroCollectFeedback && on(dev.disableParticlesCollect))
    effects.nitroCollectFeedback->Emit(c.nitroCollected || c.nitroEngaged, c.nitroEngaged ? NitroCollectFeedbackDriver::COLOR_NITRO
                                                                                           : NitroCollectFeedbackDriver::COLOR_COLLECT);
  if (!chassis->Simplified() && effects.downforceFeedback && on(dev.disableParticlesDownforce)) {
    bool air = c.airborne && c.airControlEngaged;
    effects.downforceFeedback->Emit(air, TrailFeedbackDriver::COLOR_DOWNFORCE);
    if (effects.driftFeedback && on(dev.disableParticlesDrift)) effects.driftFeedback->Emit(air, DriftFeedbackDriver::COLOR_DOWNFORCE);
  }
  if (c.airborne) return;  // tyre trails keep their state in the air
  if (effects.tireFeedback && on(dev.disableParticlesTires)) effects.tireFeedback->Emit(c.driftEngaged, TrailFeedbackDriver::COLOR_DRIFT);
  if (effects.driftFeedback && on(dev.disableParticlesDrift)) effects.driftFeedback->Emit(c.driftEngaged, DriftFeedbackDriver::COLOR_DRIFT);
}

void CarVisualization::LateUpdate() {
  if (!initialized || racer.visualOnly || !chassis || StreamingError()) return;
  if (auto trails = effects.tyreTrailController) {
    bool skid = chassis->LatestData().local.cornerDrifting;
    // A car still gliding to where its sphere is (streamed in away from its grid slot, put back after a
    // respawn) marks nothing on the way. At speed the drawn car trails its sphere by its smoothing.
    Vec3 target = chassis->LatestData().common.physicsPosition - axis::UP * chassis->PosOffset();
    bool placed = glm::distance(Owner().Position(), target) < TYRE_TRAIL_GLIDE + CurrentSpeed() * TYRE_TRAIL_LAG;
    for (int w = 0; w < 4; ++w) {
      auto contact = placed ? chassis->GetWheelContactData(w, TYRE_TRAIL_TOLERANCE) : std::nullopt;
      auto& index = tyreIndexes[static_cast<size_t>(w)];
      index = contact ? trails->AddSkidMark(contact->point, contact->normal, 1, index, skid) : -1;
    }
  }
  if (effects.surfaceParticles && effects.surfaceParticles->Initialized())
    effects.surfaceParticles->Tick(!chassis->LatestData().common.airborne, CurrentSpeed());
  TickMuddyTexture(Time::Delta());
  UpdateGhostAlpha();
  FaceCamera();
}

void CarVisualization::TickMuddyTexture(float dt) {
  if (shader_DirtMax <= 0) return;
  float speed = CurrentSpeed();
  if (speed * speed < 1) return;
  MaterialType surface = sphereSensor ? sphereSensor->SurfaceType() : MaterialType::Undefined;
  float rate = MUD_TEXTURE_FILLRATE_DEFAULT;
  if (auto config = CarMaterialConfig::Instance())
    if (auto found = config->mudFillrates.find(surface); found != config->mudFillrates.end()) rate = found->second;
  shader_DirtValue = Clamp(shader_DirtValue + dt / (rate / shader_DirtMax), 0.0f, shader_DirtMax);
  for (auto& m : muddyMaterials) m->SetFloat("_DirtPower", shader_DirtValue);
}

// 0 within 1.5 m of the player, 1 from 5.5 m on.
void CarVisualization::UpdateGhostAlpha() {
  if (!ghostMatInstance) return;
  auto* race = VisualRaceContext::Current();
  auto target = race ? race->LocalCarPosition() : std::nullopt;
  if (!target) return;
  float d = glm::length(chassis->LatestData().common.physicsPosition - *target);
  ghostMatInstance->SetFloat("_Alpha", Clamp01((d - 1.5f) * 0.25f));
}

// The name tag, scaled down when near, slides in from a screen edge it would cross and hides while
// its car is off the screen.
void CarVisualization::FaceCamera() {
  if (!GameCamera::HasInstance() || !GameCamera::Instance()->SceneCamera()) return;
  const Camera& camera = *GameCamera::Instance()->SceneCamera();
  Vec3 eye = camera.Owner().Position();
  auto turn = [&](Object& o) {
    Vec3 along = o.Position() - eye;
    if (glm::length(along) > 1e-4f) o.SetRotation(LookRotation(along, axis::UP));
    return glm::length(along);
  };
  if (nameTag && nameTag->Owner().ActiveSelf()) {
    auto& tag = nameTag->Owner();
    tag.SetLocalPosition(NAME_TAG_POSITION);
    float distance = turn(tag);
    if (distance < 10) tag.SetLocalScale(nameTagSize * std::min(distance / 9, 1.0f) * 1.1f);
    Vec2 size = nameTag->Size() * tag.LossyScale().x;
    auto placed = LabelOnScreen(camera, tag.Position(), size, tag.Right(), tag.Up());
    bool shown = false;
    if (placed) {
      tag.SetPosition(*placed);
      turn(tag);
      // Its extent on the screen, from two opposite corners: the tag faces the eye and stands upright.
      Vec3 a = camera.WorldToViewportPoint(*placed - tag.Right() * size.x * 0.5f - tag.Up() * size.y * 0.5f);
      Vec3 b = camera.WorldToViewportPoint(*placed + tag.Right() * size.x * 0.5f + tag.Up() * size.y * 0.5f);
      shown = NameTags().Place(nameTagId, glm::min(Vec2(a), Vec2(b)), glm::max(Vec2(a), Vec2(b)), distance, Time::FrameCount());
    } else {
      NameTags().Remove(nameTagId);
    }
    nameTag->SetEnabled(shown);
    if (nameTagBackground) nameTagBackground->SetEnabled(shown);  // no empty plate where the name is held back
  } else {
    NameTags().Remove(nameTagId);
  }
  if (effectHolder) turn(*effectHolder);
}

void CarVisualization::FixedUpdate() {
  if (!carAudio || !chassis) return;
  const auto& p = chassis->LatestData();
  CarSoundReadings readings;
  readings.currentSpeed = CurrentSpeed();
  readings.currentSurfaceMaterial = sphereSensor ? sphereSensor->SurfaceType() : MaterialType::Undefined;
  readings.boostOrNitroEngaged = p.common.boostEngaged || p.common.nitroEngaged;
  readings.rotationDelta = p.ghost.rotationDelta;
  readings.cornerDrifting = p.local.cornerDrifting;
  carAudio->Feed(readings);
}

void CarVisualization::OnLand(float verticalSpeed) {
  if (racer.localPlayer && chassis) chassis->OnLand();
  // Only the player's car has sounds; the landing's strength picks light, medium or heavy.
  if (carAudio && carAudio->Impacts()) carAudio->Impacts()->PlayLandingSound(verticalSpeed);
}

// The wheels' marks end where the car was: the next ones begin where it is put back.
void CarVisualization::ResetVisualization() {
  if (chassis) chassis->ResetVisualization();
  tyreIndexes.fill(-1);
}

void CarVisualization::PrepareForStaticDisplay() {
  SetEnabled(false);
  if (chassis) chassis->PrepareForStaticDisplay();  // a car without a rig has nothing to still
  if (effects.boostFeedback) effects.boostFeedback->Emit(false, true);
  if (chassis) chassis->SetLightsActive(false, Color::Black(), 0);
  for (ColorFeedbackDriver* d : {static_cast<ColorFeedbackDriver*>(effects.doubleBoostFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(effects.nitroCollectFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(effects.driftFeedback.Get())})
    if (d) d->SetVisible(false);
  SetNameTag(std::nullopt);
  // Still on the podium: no spray and no trail keeps streaming.
  if (effects.surfaceParticles) effects.surfaceParticles->Tick(false, 0);
  for (ColorFeedbackDriver* d : {static_cast<ColorFeedbackDriver*>(effects.tireFeedback.Get()),
                                 static_cast<ColorFeedbackDriver*>(effects.downforceFeedback.Get())})
    if (d) d->SetVisible(false);
}

// The guide line is made once, whoever asks again; the track's edges come with the track.
void CarVisualization::InitializeRoadGuides(bool hideLine) {
  if (!driveline) driveline = GenerateDriveline(OwnerRef());
  driveline->Initialize(hideLine);
}

void CarVisualization::RefreshRoadGuides(const RoadGuideReadings& r) {
  if (driveline && driveline->Enabled()) {
    driveline->SetVisible(r.lineShown);
    driveline->Refresh(r.drifting, r.inCorner, r.nitro, r.touching, r.lateral);
  }
  if (VisualTrackEdges::HasInstance()) VisualTrackEdges::Instance()->Refresh(r.splinePosition, r.lane);
}

std::vector<Vec3> CarVisualization::ColliderPoints() const {
  return chassis ? chassis->colliderMesh : std::vector<Vec3>{};
}

}  // namespace dravik
