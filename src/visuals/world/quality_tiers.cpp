/*
 * Applies the player's graphics quality to a loaded scene: shader globals, terrain details, object
 * groups, particle emitters and spectators. Three of the components do it in AsyncAwake, which
 * returns false, having changed nothing, while the settings are not ready, and true once the work
 * is done. The particle throttle stops its emitters in Start instead and waits for the settings in
 * a task. Nothing here listens for a quality change, so what is chosen at that moment stays.
 */
#include "visuals/world/quality_tiers.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "simulation/camera/radial_blur.h"

namespace dravik {

namespace {
using Q = Settings::Quality;
Q CurrentQuality() { return Settings::Current().gfxQuality; }
}  // namespace

// ---- GraphicsDetailSettings ----

bool GraphicsDetailSettings::AsyncAwake() {
  if (!Settings::IsReady()) return false;
  Q q = CurrentQuality();
  qualityLevel = static_cast<int>(q);
  lodBias = RenderComponent::LodBias();
  // The member itself is scaled, not a local copy: 500 with a bias of 2 becomes 1000, and a second
  // pass would scale it again.
  alpha_distance = alpha_distance * lodBias;
  ShaderGlobals::SetFloat("_alphaDistance", alpha_distance);
  switch (q) {
    case Q::NotSet:
    case Q::High:
    case Q::PcUltra:
      ShaderGlobals::SetKeyword("LOW_QUALITY_ON", false);
      // This tier replaces the scaled fade distance with a fixed one; only the shader global
      // changes, alpha_distance keeps the scaled value.
      if (q == Q::PcUltra) ShaderGlobals::SetFloat("_alphaDistance", 750);
      ApplyTier(high);
      SetRadialBlur(true);
      break;
    case Q::Medium:
      ShaderGlobals::SetKeyword("LOW_QUALITY_ON", false);
      ApplyTier(medium);
      SetRadialBlur(true);
      break;
    case Q::Low:
      ShaderGlobals::SetKeyword("LOW_QUALITY_ON", true);
      ApplyTier(low);
      SetRadialBlur(false);
      break;
    // The menu tiers leave keyword, terrain and blur as they were; only the fade distance set
    // above has changed.
    case Q::MenuLow:
    case Q::MenuHigh:
      break;
  }
  return true;
}

// The new distance and density are stored on each terrain before ScatterDetails is called, so the
// scatter works from this tier's values.
void GraphicsDetailSettings::ApplyTier(const Tier& tier) {
  for (auto& terrain : Owner().GetAllInChildren<Terrain>()) {
    terrain->details.distance = tier.foliageDistance;
    terrain->details.density = tier.foliageDensity;
    terrain->ScatterDetails();
  }
  ShaderGlobals::SetFloat("_TreeDistance", tier.treeDistance);
  ShaderGlobals::SetFloat("_BaseMapDistance", tier.baseMapDistance);
}

// The nitro blur's pass: off at Low, where it costs too much; switched on, it starts from no strength.
void GraphicsDetailSettings::SetRadialBlur(bool on) {
  RadialBlurFeature::SetActive(on);
  if (!on) return;
  if (auto* blur = RadialBlurFeature::Instance()) blur->SetBlurAmount(0);
}

// ---- DisableByQualityLevel ----

bool DisableByQualityLevel::AsyncAwake() {
  if (!Settings::IsReady()) return false;
  Q q = CurrentQuality();
  qualityLevel = static_cast<int>(q);
  // The groups add up: Low shows the Low group alone, Medium adds Med, and every other value,
  // NotSet and the menu tiers included, shows all three.
  bool high = q != Q::Low && q != Q::Medium;
  bool med = q != Q::Low;
  if (High) High->SetActive(high);
  if (Med) Med->SetActive(med);
  if (Low) Low->SetActive(true);
  return true;
}

// ---- ParticleQualityThrottle ----

void ParticleQualityThrottle::Start() {
  // Emitters are held until Throttle has scaled them, so none runs at its authored rate while the
  // settings load.
  for (auto& e : emitters)
    if (e) e->Stop();
  StartTask(Throttle());
}

Task ParticleQualityThrottle::Throttle() {
  while (!Settings::IsReady()) co_await NextFrame{};
  Q q = CurrentQuality();
  float m = q == Q::High ? highMultiplier : q == Q::Medium ? medMultiplier : lowMultiplier;
  for (auto& e : emitters) {
    if (!e) continue;
    e->rate *= m;
    // Rounding up keeps at least one particle in a small emitter: a cap of 5 at 0.1 gives 1. The
    // small subtraction stops float error from lifting a whole result, so 50 at 0.6 gives 30 and
    // not 31.
    e->SetMaxParticles(static_cast<int>(std::ceil(m * static_cast<float>(e->MaxParticles()) - 1e-4f)));
    // The thinner the emitter, the more opaque its particles, which makes up for the lost count:
    // at 0.6 an alpha of 0.5 becomes 0.9, at 0.1 it clamps to 1, and at 1 it is unchanged.
    e->startColor.a.a = Clamp01(1 - m + e->startColor.a.a);
    e->startColor.b.a = Clamp01(1 - m + e->startColor.b.a);
    e->Play();
  }
}

// ---- SpectatorHelper ----

namespace {
void SetColor(const Ref<Object>& o, const char* property, Color c) {
  if (!o) return;
  if (auto r = o->Get<MeshRenderer>()) r->Material()->SetColor(property, c);
}
void Show(const Ref<Object>& o, bool on) {
  if (o) o->SetActive(on);
}
// The index relies on the integer Range leaving out its upper bound. An empty palette gives white
// without using a random draw.
Color Pick(Random& random, const std::vector<Color>& palette) {
  return palette.empty() ? Color::White() : palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
}
Ref<Object> PickOne(Random& random, const std::vector<Ref<Object>>& list) {
  return list.empty() ? Ref<Object>() : list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}
}  // namespace

bool SpectatorHelper::AsyncAwake() {
  if (!Settings::IsReady()) return false;
  if (CurrentQuality() == Q::Low && disableOnLow) {
    // Returning true after the removal ends the wait; the dressing below must not run on an owner
    // marked for destruction.
    Object::Destroy(OwnerRef());
    return true;
  }
  auto& random = World::Get().Rng();
  auto draw = [&] { return random.Range(0, 100); };
  // The listed parts are hidden first, so that only the choices made below switch them on again.
  for (auto& r : refRenders) Show(r, false);
  Owner().SetLocalScale({1, random.Range(0.95f, 1.05f), 1});
  Color skin = Pick(random, SkinRandomColor), hat = Pick(random, HatRandomColor), top = Pick(random, ShirtRandomColor),
        legs = Pick(random, PantsRandomColor);
  for (auto& o : {longsleeves, shortleeves, hoodie}) SetColor(o, "Random_Color", top);
  for (auto& o : {noleeves, shortleeves, longsleeves, head}) SetColor(o, "Skin_Color", skin);
  if (pants.size() > 1) SetColor(pants[1], "Skin_Color", skin);
  if (auto s = PickOne(random, shirt)) {
    Show(s, true);
    SetColor(s, "Random_Color", top);
  }
  if (b_winter) {
    Show(longsleeves, true);
    Show(shortleeves, false);
    Show(noleeves, false);
  } else {
    Show(longsleeves, false);
    // A draw of 0 to 33 or 66 to 99 gives short sleeves, 68 in 100; 34 to 65 gives none. The two
    // parts are always set opposite to each other.
    int r = draw();
    bool shortArms = r <= 33 || r >= 66;
    Show(shortleeves, shortArms);
    Show(noleeves, !shortArms);
  }
  // Hair is considered only when the hat draw fails, so hat and hair do not show together: about
  // 75 in 100 take the hat branch, and half of the rest the hair branch.
  if (draw() < 75) {
    if (auto h = PickOne(random, b_winter ? winterhats : hats)) {
      Show(h, true);
      SetColor(h, "Random_Color", hat);
    }
  } else if (draw() < 50 && !hair.empty()) {
    // With three or more entries, 0 shows the first two pieces together, 1 the first, 2 the
    // second, and higher values none.
    int i = random.Range(0, static_cast<int>(hair.size()));
    if (i == 0 || i == 1) Show(hair[0], true);
    if ((i == 0 || i == 2) && hair.size() > 1) Show(hair[1], true);
  }
  if (draw() < 90)
    if (auto f = PickOne(random, facialHair)) Show(f, true);
  if (draw() < 50) Show(sunglasses, true);
  if (draw() < 70) Show(hoodie, true);
  if (!pants.empty()) {
    // Winter always takes entry 0. Otherwise entry 1 is worn in 60 of 100 cases, provided the list
    // has one.
    size_t leg = b_winter ? 0 : (draw() < 60 && pants.size() > 1 ? 1 : 0);
    Show(pants[leg], true);
    SetColor(pants[leg], "Random_Color", legs);
  }
  Vec3 s = Owner().LocalScale();
  // The growth is drawn for each axis on its own and added to the first scale: with a variance of
  // 0.2, height ends between 0.95 and 1.25, width and depth between 1 and 1.2.
  Owner().SetLocalScale(s + Vec3(random.Range(0.0f, heightVariance), random.Range(0.0f, heightVariance),
                                 random.Range(0.0f, heightVariance)));
  return true;
}

}  // namespace dravik
