/*
 * Holds the player's fetched look in currentState with the unsent choices beside it, and lays the
 * second over the first to get what the drivers wear. OnShow starts the identity refresh; the
 * first identity delivered sets up the tabs, drawer and widgets and starts the task that creates
 * both drivers once the static data is there. A pick updates the choices and dresses the active
 * driver, while LateUpdate keeps the right driver shown as they finish streaming. OnClose stops
 * the refresh, sends the changes and empties the choices.
 */
#include "garage/gear/gear_tab_view.h"

#include "data/api/requests/account.h"
#include "data/common/color_data.h"
#include "garage/gear/gear_data.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "visuals/driver/avatar_clothing.h"

namespace dravik {
namespace {

// Colours closer than this (the sum of the squared differences of their components) are one colour.
constexpr float SAME_COLOR = 1e-10f;

bool SameColor(Color a, Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // A difference of 0.000001 in one component gives 1e-12 and counts as the same colour; 0.001
  // gives 1e-6 and does not. An exact compare would take a rounding difference for a change to
  // send.
  return dr * dr + dg * dg + db * db + da * da < SAME_COLOR;
}

}  // namespace

void GearTabView::CharacterSettings::Initialize(const DataAvatarState& avatar, Random& random) {
  const StaticDataBlob* blob = gear::LoadedData();
  // An existing driver is kept, so task_LoadDrivers can run again after one was destroyed and make
  // just the missing one. Without a root or static data nothing is made.
  if (visualization || !root || !blob) return;
  auto own = DataAvatarState::GenerateNonAvatarData(avatar.Clothing(), avatar.SkinTone(), gender, random);
  auto state = avatar.GetGender() == gender ? DriverVisualization::State::GearTab : DriverVisualization::State::Inactive;
  visualization = Object::Create("Driver", root)->Add<DriverVisualization>();
  visualization->InitializeStandalone(gender, AvatarClothing(blob->clothing, own, blob->sharedConfig.initialClothingSets),
                                      own.SkinTone(), state, DriverVisualization::ANIM_GEARTAB, std::string(LAYER));
}

Gender GearTabView::ActiveGender() const { return newGender.value_or(currentState.GetGender()); }

Color GearTabView::ActiveSkinTone() const { return newSkinTone.value_or(currentState.SkinTone()); }

std::map<TargetType, std::string> GearTabView::ActiveClothing() const {
  auto clothing = currentState.Clothing();
  // Choices replace the worn item slot by slot: worn helmet A and jacket B with jacket C chosen
  // give helmet A and jacket C.
  for (auto& [slot, item] : newClothing) clothing[slot] = item;
  return clothing;
}

GearTabView::CharacterSettings* GearTabView::ActiveCharacter() {
  switch (ActiveGender()) {
    case Gender::Male: return &male;
    case Gender::Female: return &female;
    default: return nullptr;
  }
}

Ref<DriverVisualization> GearTabView::Driver(Gender gender) const {
  if (gender == Gender::Male) return male.visualization;
  if (gender == Gender::Female) return female.visualization;
  return {};
}

void GearTabView::SetPreviewActive(bool on) {
  for (auto& object : previewObjects)
    if (object && object->ActiveSelf() != on) object->SetActive(on);
}

void GearTabView::OnShow() {
  isOpen = true;
  SetPreviewActive(true);
  // A driver whose streaming was cut off by the preview going dark is made again.
  for (auto* driver : {&male, &female})
    if (driver->visualization && !driver->visualization->Initialized()) {
      Object::Destroy(driver->visualization->OwnerRef());
      driver->visualization = {};
    }
  // A second show without a close replaces the handler instead of leaving two that both deliver.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(
      OwnerRef(), Bind([this](const PlayerIdentity* identity) { OnPlayerIdentityRefreshed(identity); }), {},
      Priority::Minor);
  // Before the first identity there is nothing to dress from, and Initialize starts this task
  // then. Later shows run it to replace a destroyed driver, unless an earlier run is still waiting
  // for the static data.
  if (initialized && !driversTask.IsRunning()) driversTask = StartTask(task_LoadDrivers());
}

void GearTabView::OnPlayerIdentityRefreshed(const PlayerIdentity* playerIdentity) {
  // A failed fetch delivers none: the tab keeps what it shows.
  if (!playerIdentity) return;
  // Stored before Initialize, whose driver task reads gender, skin tone and clothing from it.
  // Unsent choices are kept apart and survive the refresh.
  currentState = playerIdentity->avatarState;
  if (tabs) tabs->Refresh(*playerIdentity);
  if (!initialized) Initialize(*playerIdentity);
}

void GearTabView::Initialize(const PlayerIdentity& playerIdentity) {
  initialized = true;
  driversTask = StartTask(task_LoadDrivers());
  if (tabs) tabs->Initialize(playerIdentity);
  if (swipeDrawer) swipeDrawer->Initialize();
  auto& avatar = playerIdentity.avatarState;
  if (genderWidget)
    genderWidget->Initialize(avatar.GetGender(), Bind([this](Gender g) { OnGenderSelected(g); }), true);
  if (skinToneWidget) {
    const StaticDataBlob* blob = gear::LoadedData();
    skinToneWidget->Initialize(blob ? blob->sharedConfig.SkinColors() : std::vector<Color>{}, avatar.SkinTone(),
                               Bind([this](Color c) { OnSkinToneSelected(c); }));
  }
}

Task GearTabView::task_LoadDrivers() {
  co_await Until([] { return gear::LoadedData() != nullptr; });
  // Dressed as the player now looks, choices not yet sent included.
  DataAvatarState looks;
  looks.gender = EnumText(ActiveGender());
  looks.skinTone = ColorToRrggbb(ActiveSkinTone());
  looks.clothing = SwapToStringKeys(ActiveClothing());
  male.Initialize(looks, random);
  female.Initialize(looks, random);
}

void GearTabView::ShowActiveDriver() {
  Gender active = ActiveGender();
  for (auto* driver : {&male, &female}) {
    auto& v = driver->visualization;
    // Hiding a driver that still streams would cut its streaming off; it is settled once it stands.
    if (!v || !v->Initialized() || v->StreamingError()) continue;
    auto wanted = driver->gender == active ? DriverVisualization::State::GearTab : DriverVisualization::State::Inactive;
    if (v->CurrentState() != wanted) v->SetState(wanted);
  }
}

void GearTabView::LateUpdate() {
  if (initialized) ShowActiveDriver();
}

void GearTabView::OnDestroy() {
  for (auto& object : previewObjects)
    if (object) Object::Destroy(object);
  previewObjects.clear();
}

void GearTabView::OnClothingSelected(const DataClothingItem& item) {
  TargetType slot = item.AttachSlot();
  auto worn = currentState.Clothing();
  auto it = worn.find(slot);
  // Going back to the worn item takes the slot out of the choices, so trying C over worn B and
  // then picking B again leaves nothing to send. A slot with nothing worn records any pick.
  if (it == worn.end() || it->second != item.id) newClothing[slot] = item.id;
  else newClothing.erase(slot);
  if (auto* driver = ActiveCharacter(); driver && driver->visualization) driver->visualization->ApplyClothing(item);
  if (tabs) tabs->OnItemSelected(item);
}

void GearTabView::OnGenderSelected(Gender gender) {
  if (gender == currentState.GetGender()) newGender.reset();
  else newGender = gender;
  ShowActiveDriver();
  if (auto* driver = ActiveCharacter(); driver && driver->visualization) {
    // Picks dress only the driver active at the time, so the one now shown may have missed some;
    // it gets the whole outfit and the skin tone.
    driver->visualization->ApplyClothing(ActiveClothing());
    driver->visualization->ApplySkinColor(ActiveSkinTone());
  }
}

void GearTabView::OnSkinToneSelected(Color color) {
  if (SameColor(color, currentState.SkinTone())) newSkinTone.reset();
  else newSkinTone = color;
  if (auto* driver = ActiveCharacter(); driver && driver->visualization) driver->visualization->ApplySkinColor(color);
}

void GearTabView::OnClose() {
  isOpen = false;
  if (refreshHandler) {
    Object::Destroy(Ref<Component>(refreshHandler));
    refreshHandler = {};
  }
  SetPreviewActive(false);
  if (!newGender && !newSkinTone && newClothing.empty()) return;
  // Built before the choices are cleared below, because ActiveClothing merges them into the full
  // map that is sent.
  auto update = request::UpdateIdentity::Create("", "", newGender, newSkinTone, ActiveClothing(), "", "");
  ServerAPI::API_UpdateIdentity(update, {}, {});
  newGender.reset();
  newSkinTone.reset();
  newClothing = {};
}

}  // namespace dravik
