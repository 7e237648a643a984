/*
 * Small scene behaviours that mostly stand alone: spins, swings, followers, a camera path,
 * drifting vehicles, billboards, liquid, sprites and switches. Several store a rest pose or start
 * value and compute each frame from it, which keeps errors from adding up; others add steps scaled
 * by the frame time. Some work in pairs: CameraPathContainer hands its points to the follower on
 * the main camera, and BillboardContainer moves its billboard in and out of the camera's batcher,
 * which turns a few per frame.
 */
#include "visuals/world/scene_scripts.h"

#include <cmath>

#include "audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace dravik {

// The rest pose is read once, before any swing; reading it back each frame would add one swing on
// top of another.
void ObjectRotator::Start() { defaultLocalRotation = Owner().LocalEulerAngles(); }

void ObjectRotator::Update() {
  if (!sine) {
    Owner().Rotate(axis * speed * Time::Delta());
    return;
  }
  // A swing about the rest pose: the phase runs with game time, not with the frame's length.
  float s = std::sin(speed * static_cast<float>(Time::Now()));
  Owner().SetLocalEulerAngles(defaultLocalRotation + axis * amplitude * s);
}

namespace AnimationHelpers {
// The rest position is taken at this call, and LateUpdate does nothing before it. Calling it again
// in mid-movement makes the displaced position the new rest.
void SineMovement::Activate() {
  activated = true;
  defaultPos = Owner().LocalPosition();
}

void SineMovement::LateUpdate() {
  if (!activated) return;
  float t = static_cast<float>(Time::Now());
  Vec3 p = defaultPos;
  // Three sine terms, each with its own speed, phase and size, are summed onto the stored rest
  // position, so the object does not wander off.
  for (size_t i = 0; i < 3; ++i) p += axis[i] * std::sin(speed[i] * t + phase[i]) * magnitude[i];
  Owner().SetLocalPosition(p);
}
}  // namespace AnimationHelpers

namespace {
constexpr const char* MEDIUM_DETAIL_UV = "_MediumDetailUV";
}

void TerrainMaterialOffset::Start() {
  // The terrain draws with its own copy, so other users of the material hold still.
  if (auto r = Owner().Get<MeshRenderer>()) {
    if (terrainMaterial) r->SetSharedMaterial(terrainMaterial);
    terrainMaterial = r->Material();
  } else if (terrainMaterial) {
    // A ground drawn in cells: every cell that drew with the material takes the one copy.
    auto authored = terrainMaterial;
    // The old pointer is kept in authored because the loop below has to compare each cell with it
    // after the member has been replaced.
    terrainMaterial = authored->Clone();
    for (auto& cell : Owner().GetAllInChildren<MeshRenderer>(true))
      if (cell->SharedMaterial() == authored) cell->SetSharedMaterial(terrainMaterial);
  }
  // Read after the copy is in place; Update swings about this value, so the authored setting stays
  // the middle of the movement.
  if (terrainMaterial) offset = terrainMaterial->GetFloat(MEDIUM_DETAIL_UV);
}

void TerrainMaterialOffset::Update() {
  if (!terrainMaterial) return;
  // Unscaled time keeps the ground moving when game time is slowed or stopped.
  terrainMaterial->SetFloat(MEDIUM_DETAIL_UV, offset + defaultOffset * std::sin(static_cast<float>(Time::UnscaledNow()) * speed));
}

void RotateConstantSpeed::Update() { Owner().Rotate(rotationAxis * speed * Time::Delta()); }

void RotateAround::Update() {
  Quat turn = AngleAxis(20 * Time::Delta(), axis::UP);
  // The offset from pos and the rotation take the same turn, so the distance and the side facing
  // the centre stay the same.
  Owner().SetPositionAndRotation(pos + turn * (Owner().Position() - pos), turn * Owner().Rotation());
}

void LookAtCamera::Start() {
  // An assigned camera wins over the main one. The lookup happens only here, so if there is no
  // camera, Face does nothing.
  if (!lookAtCamera) lookAtCamera = Camera::Main();
  Face();
}

void LookAtCamera::Update() {
  if (!lookOnlyOnAwake) Face();
}

void LookAtCamera::Face() {
  if (lookAtCamera) Owner().LookAt(lookAtCamera->Owner().Position());
}

// Runs in LateUpdate so that moves made in Update this frame are already in. WorldOffset keeps its
// direction, while LocalOffset turns with the target: a z of -5 stays five units behind it.
void FollowObject::LateUpdate() {
  if (!ObjectToFollow) return;
  auto& t = *ObjectToFollow;
  Owner().SetPosition(t.Position() + WorldOffset + LocalOffset.x * t.Right() + LocalOffset.y * t.Up() + LocalOffset.z * t.Forward());
  if (MatchRotation) Owner().SetRotation(t.LocalRotation());
}

void AlignObjectBetweenTwoPoints::Update() {
  if (!StartNode || !EndNode) return;
  Vec3 a = StartNode->Position(), b = EndNode->Position();
  // Length goes into z, so a mesh one unit long spans the gap: nodes 4 apart give a z scale of 4,
  // reaching 2 either way from the midpoint.
  Owner().SetLocalScale({0.25f, 0.25f, glm::distance(a, b)});
  Owner().SetPosition((a + b) * 0.5f);
  // Nodes at the same spot give no direction, so the last rotation is kept.
  if (SqrMagnitude(b - a) > 1e-8f) Owner().SetRotation(LookRotation(b - a));
}

void CameraPathContainer::Start() {
  // The list must be filled before the follower is called, because onReadyToMove reads the first
  // point at once and does not start on an empty list. The points are hidden but still give their
  // positions.
  objects = Owner().Children();
  for (auto& o : objects) o->SetActive(false);
  if (auto camera = Camera::Main())
    if (auto follow = camera->Get<CameraPathFollow>()) follow->onReadyToMove(Ref<CameraPathContainer>(this));
}

void CameraPathFollow::onReadyToMove(Ref<CameraPathContainer> container) {
  pathContainer = container;
  MovePos = 0;
  if (!container || container->objects.empty()) return;
  Owner().SetPosition(container->objects.front()->Position());
  move = true;
}

void CameraPathFollow::Update() {
  if (!move || !pathContainer) return;
  auto& points = pathContainer->objects;
  int count = static_cast<int>(points.size());
  if (MovePos >= count) return;
  target = points[static_cast<size_t>(MovePos)];
  // The camera looks one point ahead of the one it moves to; at the end of the list both are the
  // last point.
  lookat = points[static_cast<size_t>(std::min(MovePos + 1, count - 1))];
  float dt = Time::Delta();
  Owner().SetPosition(MoveTowards(Owner().Position(), target->Position(), speed * dt));
  Vec3 view = lookat->Position() - Owner().Position();
  if (SqrMagnitude(view) > 1e-8f) Owner().SetRotation(Slerp(Owner().Rotation(), LookRotation(view), Clamp01(dt * damping)));
  // With three points, nearing the first makes the second the goal, and nearing the second ends
  // the move with MovePos at 3. The last point is thus only looked at, not travelled to.
  if (glm::distance(Owner().Position(), target->Position()) < distance && MovePos < count - 1) {
    ++MovePos;
    if (MovePos >= count - 1) {
      MovePos = count;
      move = false;
    }
  }
}

void AirVehicleFloat::Start() {
  startPos = Owner().Position();
  StartTask(SetTarget());
}

Task AirVehicleFloat::SetTarget() {
  auto& random = World::Get().Rng();
  for (;;) {
    // Each leg starts from the pose reached so far, which joins it to the one before without a
    // jump.
    currentPos = Owner().Position();
    float x = random.Range(-movementRange, movementRange), y = random.Range(-movementRange, movementRange),
          z = random.Range(-movementRange, movementRange);
    // Targets are drawn around the start position and not the current one, so each stays within
    // movementRange per axis however long this runs.
    currentTargetPos = startPos + Vec3{x, y, z};
    currentRotation = Owner().Rotation();
    Vec3 flat = currentTargetPos - currentPos;
    flat.y = 0;
    // Only the ground direction sets the heading; a purely vertical leg has none and keeps the
    // current rotation.
    currentTargetRotation = SqrMagnitude(flat) > 1e-10f ? LookRotation(Normalize(flat)) : currentRotation;
    moveTimer = 0;
    // One leg lasts as long as Update needs to bring t to 1: a frequency of 0.5 waits 2 seconds.
    // The lower bound prevents a division by zero.
    co_await Seconds(1 / std::max(frequency, 1e-3f));
  }
}

void AirVehicleFloat::Update() {
  moveTimer += Time::Delta();
  float t = moveTimer * frequency;
  float c = Clamp01(t);
  // Eases in and out, with no speed at either end: a quarter of the time covers about 0.16 of the
  // way, half the time half of it.
  float a = 3 * c * c - 2 * c * c * c;
  Owner().SetPosition(currentPos + a * (currentTargetPos - currentPos));
  // A factor of 2 finishes the turn halfway through the leg; the clamp then holds it.
  Quat r = Slerp(currentRotation, currentTargetRotation, Clamp01(t * rotateIntoMovement));
  if (dipIntoMovement != 0) {
    Vec3 d = currentTargetPos - currentPos;
    d = Magnitude(d) <= 0.00001f ? Vec3(0) : Normalize(d);
    // The dip axis is level and square to the travel. It vanishes when the move is straight up or
    // down, and the dip is then skipped.
    Vec3 axisOfDip = glm::cross(axis::UP, d);
    if (SqrMagnitude(axisOfDip) > 1e-10f) r = r * AngleAxis(dipIntoMovement * dipCurve.Evaluate(t), Normalize(axisOfDip));
  }
  Owner().SetRotation(r);
}

void Velmora_UVScroller::Update() {
  auto renderer = Get<MeshRenderer>();
  if (!renderer) return;
  auto& materials = renderer->Materials();
  if (targetMaterialSlot < 0 || static_cast<size_t>(targetMaterialSlot) >= materials.size()) return;
  float dt = Time::Delta();
  // The offsets are summed step by step, so a change of speed alters the pace without making the
  // texture jump.
  timeWentX += speedX * dt;
  timeWentY += speedY * dt;
  auto& m = materials[static_cast<size_t>(targetMaterialSlot)];
  Vec4 s = m->GetVector("mainTexScale");
  // A scale of zero in both directions is taken as not set and replaced by 1, since it would
  // stretch a single point over the mesh.
  if (s.x == 0 && s.y == 0) s = {1, 1, 0, 0};
  m->SetVector("mainTexScale", {s.x, s.y, timeWentX, timeWentY});
}

void Rotate::Start() { angle = Owner().EulerAnglesWorld(); }

void Rotate::Update() {
  // The angle is kept in the member and not read back, because Euler angles taken from a rotation
  // can flip to another equal set.
  angle.y += 100 * Time::Delta();
  Owner().SetRotation(Euler(angle));
}

void CopyTransform::Update() {
  if (!copyFromTransform) return;
  auto& from = *copyFromTransform;
  if (pos) Owner().SetPosition(from.Position());
  if (rot) Owner().SetRotation(from.Rotation());
  // Position and rotation are copied in world space but scale is local, so under differently
  // scaled parents the sizes can differ.
  if (scale) Owner().SetLocalScale(from.LocalScale());
}

// ---- billboards ----

Ref<Camera> Billboard::Target() {
  static Ref<Camera> target;
  if (!target) target = Camera::Main();  // the scene's camera, looked up again once it is gone
  return target;
}

void Billboard::TurnToTarget() {
  auto camera = Target();
  if (!camera) return;
  Owner().SetRotation(FaceCamera(*camera, Owner().Position(), upright));
}

void Billboard::LateUpdate() {
  // Clearing update stops a billboard from turning itself; BillboardContainer does so when a
  // batcher takes over.
  if (update) TurnToTarget();
}

void BillboardRendererBatcher::Start() {
  for (auto& b : Owner().GetAllInChildren<Billboard>(true)) Add(b);
}

void BillboardRendererBatcher::Add(Ref<Billboard> b) {
  // Empty references and duplicates are refused; a duplicate would use up two places in each
  // round.
  if (b && std::find(billboards.begin(), billboards.end(), b) == billboards.end()) billboards.push_back(b);
}

void BillboardRendererBatcher::Remove(const Ref<Billboard>& b) { std::erase(billboards, b); }

void BillboardRendererBatcher::LateUpdate() {
  // Lost billboards are dropped before indexing. The list may have shrunk since the last frame,
  // which is why _start is checked again below.
  std::erase_if(billboards, [](const Ref<Billboard>& b) { return !b; });
  int count = static_cast<int>(billboards.size());
  if (count == 0 || updatesPerBatch <= 0) return;
  if (_start >= count) _start = 0;
  // Ten billboards at four per batch go 0 to 3, 4 to 7, 8 and 9, then start over, so each one is
  // turned every third frame.
  for (int i = _start; i < std::min(count, _start + updatesPerBatch); ++i) billboards[static_cast<size_t>(i)]->TurnToTarget();
  _start += updatesPerBatch;
  if (_start > count - 1) _start = 0;
}

void BillboardContainer::Awake() {
  if (!billboard) billboard = Owner().GetInChildren<Billboard>(true);
  if (billboard) billboard->Owner().SetActive(false);
}

// The handler only records the state; Update acts on it, so switching the billboard stays in one
// place.
void BillboardContainer::Start() {
  // The holder's own renderer tells when the spot comes into view.
  if (auto own = Get<RenderComponent>())
    own->onVisibilityChanged.Add(Bind([this](bool seen) { visible = seen; }));
}

void BillboardContainer::Update() {
  if (!billboard) return;
  // This block runs until a camera is found, then no more. With a batcher on that camera the
  // billboard's own turning is switched off, or it would be turned twice.
  if (!cameraFound) {
    auto target = Billboard::Target();
    if (!target) return;
    targetCamera = target;
    cameraFound = true;
    batcher = target->Get<BillboardRendererBatcher>();
    batcherFound = static_cast<bool>(batcher);
    if (batcher) billboard->update = false;
  }
  auto& quad = billboard->Owner();
  // Work is done only when the state changes, so Add and Remove are called once per switch and not
  // each frame.
  if (quad.ActiveSelf() == visible) return;
  if (batcher) {
    if (quad.ActiveSelf())
      batcher->Remove(billboard);
    else
      batcher->Add(billboard);
  }
  quad.SetActive(visible);
}

// ---- liquid ----

void LiquidWobble::Start() {
  rend = Get<MeshRenderer>();
  lastPos = Owner().Position();
  lastRot = Owner().EulerAnglesWorld();
}

void LiquidWobble::Update() {
  float u = Time::UnscaledDelta();
  // A frame of no length would divide by zero in the velocity below.
  if (u <= 0) return;
  time += u;
  // The stored push decays toward 0 at a pace set by Recovery: 0.1 seconds at a Recovery of 1
  // takes off a tenth. The clamp stops a long frame from overshooting.
  wobbleAmountToAddX = Lerp(wobbleAmountToAddX, 0.0f, Clamp01(u * Recovery));
  wobbleAmountToAddZ = Lerp(wobbleAmountToAddZ, 0.0f, Clamp01(u * Recovery));
  pulse = 2 * PI * WobbleSpeed;
  wobbleAmountX = wobbleAmountToAddX * std::sin(pulse * time);
  wobbleAmountZ = wobbleAmountToAddZ * std::sin(pulse * time);
  if (rend) {
    auto& m = rend->Material();
    m->SetFloat("_WobbleX", wobbleAmountX);
    m->SetFloat("_WobbleZ", wobbleAmountZ);
  }
  Vec3 rot = Owner().EulerAnglesWorld();
  // Old position minus new, so the push points against the movement, as liquid lags behind its
  // vessel. It is added after the material was written and shows from the next frame on.
  velocity = (lastPos - Owner().Position()) / u;
  angularVelocity = rot - lastRot;
  // The clamp limits what one frame adds, not the running sum: with a MaxWobble of 0.03, a
  // velocity of 10 would give 0.3 and adds 0.03.
  wobbleAmountToAddX += std::clamp((velocity.x + angularVelocity.z * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
  wobbleAmountToAddZ += std::clamp((velocity.z + angularVelocity.x * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
  lastPos = Owner().Position();
  lastRot = rot;
}

// ---- sprites, materials, sound, switches ----

void LoopSprites::Update() {
  if (sprites.empty()) return;
  int count = static_cast<int>(sprites.size());
  if (image && counter >= 0 && counter < count) image->SetSprite(sprites[static_cast<size_t>(counter)]);
  // The pace is counted in frames, not time. Once running, three sprites show as 0, 0, 1, 1, 2:
  // everyOther holds each for a second frame, but the last wraps at once.
  if (counter >= count - 1)
    counter = 0;
  else if (everyOther)
    everyOther = false;
  else {
    ++counter;
    everyOther = true;
  }
}

void ApplyProceduralTextureProperties::SyncMatWithProceduralTextureAsset() {
  if (!m_Material) return;
  auto apply = [&](const std::shared_ptr<const ProceduralTexture2D>& asset, const std::string& suffix, bool colorSpace) {
    // An asset that is not assigned is skipped, so the material keeps the values it has for that
    // suffix.
    if (!asset) return;
    m_Material->SetTexture("_Tinput" + suffix, asset->Tinput);
    m_Material->SetTexture("_invT" + suffix, asset->invT);
    float w = asset->Tinput ? static_cast<float>(asset->Tinput->Width()) : 0;
    float h = asset->Tinput ? static_cast<float>(asset->Tinput->Height()) : 0;
    // The shader gets one over the table's height, or 0 when there is no table, which also avoids
    // the division.
    float invH = asset->invT && asset->invT->Height() > 0 ? 1.0f / static_cast<float>(asset->invT->Height()) : 0;
    m_Material->SetVector("_InputSize" + suffix, {w, h, invH, 0});
    m_Material->SetVector("_CompressionScalars" + suffix, asset->compressionScalers);
    if (!colorSpace) return;
    m_Material->SetVector("_ColorSpaceOrigin" + suffix, Vec4(asset->colorSpaceOrigin, 0));
    m_Material->SetVector("_ColorSpaceVector1" + suffix, Vec4(asset->colorSpaceVector1, 0));
    m_Material->SetVector("_ColorSpaceVector2" + suffix, Vec4(asset->colorSpaceVector2, 0));
    m_Material->SetVector("_ColorSpaceVector3" + suffix, Vec4(asset->colorSpaceVector3, 0));
  };
  apply(proceduralTexAssetAlbedo, "_Albedo", true);
  apply(proceduralTexAssetNormal, "_Normal", false);
  apply(proceduralTexAssetMask, "_Mask", true);
}

void SnapshotSwitcher::OnEnable() {
  // The current snapshot has to be read before the transition below, or it would be the new one.
  // Once stored, it also serves later enables.
  if (mixerToTransitionToOnDisable.empty()) mixerToTransitionToOnDisable = AudioSystem::CurrentMixerSnapshot();
  AudioSystem::TransitionToMixerSnapshot(mixerToTransitionToOnEnable, delay);
}

void SnapshotSwitcher::OnDisable() { AudioSystem::TransitionToMixerSnapshot(mixerToTransitionToOnDisable, delay); }

// Names are compared whole, so an event for the first effect does not also set off the second,
// whose name only adds a 2.
void LootboxParticleActivator::OnAnimationEvent(std::string_view name) {
  if (name == "ActivateParticleEffect") ActivateParticleEffect();
  if (name == "DeactivateParticleEffect") DeactivateParticleEffect();
  if (name == "ActivateParticleEffect2") ActivateParticleEffect2();
  if (name == "DeactivateParticleEffect2") DeactivateParticleEffect2();
}

void MapOutlineController::Explode(bool inflate) {
  if (animator) animator->SetTrigger(inflate ? "Inflate" : "Deflate");
}

std::shared_ptr<const AnimatorController> MapOutlineController::MakeController() {
  constexpr float INFLATE = 0.3f, DEFLATE = 0.2f;
  auto inflate = std::make_shared<AnimationClip>("Inflate", INFLATE);
  // Swells from inside the map past its edge and settles on it.
  Curve swell({{0, 0.94f}, {INFLATE * 0.7f, 1.01f}, {INFLATE, 1}});
  inflate->Track("Frame", Channel::Active, Curve::Constant(1));
  inflate->Track("Frame", Channel::ScaleX, swell);
  inflate->Track("Frame", Channel::ScaleY, swell);
  auto deflate = std::make_shared<AnimationClip>("Deflate", DEFLATE);
  Curve shrink = Curve::Linear(0, 1, DEFLATE, 0.94f);
  deflate->Track("Frame", Channel::ScaleX, shrink);
  deflate->Track("Frame", Channel::ScaleY, shrink);
  // The frame stays active while it shrinks and goes off only at the end, at 0.2 seconds. Its last
  // scale, 0.94, is also where Inflate begins.
  deflate->Track("Frame", Channel::Active, Curve({{0, 1}, {DEFLATE * 0.99f, 1}, {DEFLATE, 0}}));
  auto hidden = std::make_shared<AnimationClip>("Hidden", 0.1f);
  hidden->Track("Frame", Channel::Active, Curve::Constant(0));
  auto c = std::make_shared<AnimatorController>();
  c->Trigger("Inflate").Trigger("Deflate");
  c->State("Hidden", hidden);
  c->State("Inflate", inflate);
  c->State("Deflate", deflate);
  // Starting from any state lets either trigger cut in while the other clip is still playing.
  c->FromAny("Inflate").When("Inflate");
  c->FromAny("Deflate").When("Deflate");
  return c;
}

Ref<Object> MoreBalls::createBall() {
  if (!ball) return {};
  auto& random = World::Get().Rng();
  float x = random.Range(0.0f, xPos), z = random.Range(0.0f, yPos);
  auto copy = ball(Owner().Parent());
  if (!copy) return {};
  // The spot is in world space, x from 0 to xPos and z from 0 to yPos, although the copy is a
  // sibling under this object's parent. It is placed before being activated, so it does not appear
  // elsewhere first.
  copy->SetPositionAndRotation({x, 0.1f, z}, IDENTITY);
  copy->SetActive(true);
  return copy;
}

}  // namespace dravik
