/*
 * Takes the player from the push of the page to the identity request. Initialize resets the page
 * and starts a task that waits for the static data, fills the skin tones and set buttons, and
 * dresses both drivers. Clicks then move the animator from step to step, while selectedCharacter,
 * selectedSkinTone and selectedClothingSet gather what the name's confirmation will send. OnHide
 * undoes the visit: it stops the task, releases the gear, destroys the drivers and switches the
 * sun back on.
 */
#include "garage/driver/character_select_page.h"

#include "data/api/requests/account.h"
#include "data/static/static_data_blob.h"
#include "engine/core/time.h"
#include "frontend/pages/page_manager.h"
#include "online/login_manager.h"
#include "online/server_api.h"
#include "visuals/driver/avatar_clothing.h"

namespace dravik {
namespace {

constexpr float DRIVER_SPACING = 0.62f;  // m from the middle

// Null until the login has its static data, so a caller can poll it or give up early. The pointer
// refers to the manager's own blob and must not be freed.
const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace

void CharacterSelectPage::CharacterSettings::Initialize(const std::map<TargetType, std::string>& clothing,
                                                        Color skinTone, Gender value) {
  // Stored before the early return, so OnClick_NameOkClicked knows the gender even when no
  // visualization could be built.
  gender = value;
  if (loader) loader->SetActive(false);
  const StaticDataBlob* blob = LoadedData();
  if (!root || !blob) return;
  if (visualization) Object::Destroy(visualization->OwnerRef());
  visualization = Object::Create("Driver", root)->Add<DriverVisualization>();
  visualization->InitializeStandalone(gender, FetchClothing(blob->clothing, clothing), skinTone,
                                      DriverVisualization::State::GearTab, DriverVisualization::ANIM_GEARTAB,
                                      std::string(LAYER));
}

void CharacterSelectPage::PreloadAll() {
  if (!preloadedGear.empty()) return;
  const StaticDataBlob* blob = LoadedData();
  if (!blob) return;
  // Both genders are loaded, since the choice is still open: an item with two assemblies adds four
  // handles. An item found in two sets adds its handles twice, and OnHide releases both.
  for (auto& setId : blob->sharedConfig.initialClothingSets)
    for (auto& [slot, itemId] : blob->clothing.GetSetItems(setId)) {
      const auto* item = blob->clothing.GetItem(itemId);
      if (!item) continue;
      for (auto& assembly : item->clothingAssemblies)
        for (auto* address : {&assembly.malePrefab, &assembly.femalePrefab})
          preloadedGear.push_back(AddressablesManager::LoadAsset<Model>(*address, AssetLoadMode::Global));
    }
}

void CharacterSelectPage::Initialize() {
  if (dimmer) dimmer->SetActive(false);
  for (auto& b : setButtons)
    if (b) Object::Destroy(b->OwnerRef());
  setButtons.clear();
  clothingSetsTyped.clear();
  selectedCharacter = nullptr;
  initialized = false;
  if (animator) animator->ResetToDefaultState();
  if (input) {
    input->characterLimit = NAME_LIMIT;
    input->SetTextWithoutNotify("");
  }
  if (stageRoot) stageRoot->SetActive(true);
  // The drivers stand in the stage's own light.
  sun.Off();
  ShowDrivers(true);
  // An earlier task may still be waiting; left running, it would add the set buttons a second
  // time.
  initializeTask.Stop();
  initializeTask = StartTask(task_Initialize());
  SetIntroAlpha(1);
}

Task CharacterSelectPage::task_Initialize() {
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob& blob = *LoadedData();
  InitializeSkinToneWidget(blob.sharedConfig.SkinColors());
  // Fills clothingSetsTyped along with the buttons, so it has to run before task_LoadDrivers looks
  // up the first set there.
  CreateClothingSetButtons(blob.sharedConfig.initialClothingSets);
  if (blob.sharedConfig.initialClothingSets.empty() || blob.sharedConfig.skinColors.empty()) co_return;
  co_await task_LoadDrivers(blob.sharedConfig.initialClothingSets.front());
}

void CharacterSelectPage::InitializeSkinToneWidget(const std::vector<Color>& skinTones) {
  if (!skinToneWidget) return;
  skinToneWidget->Initialize(skinTones, skinTones.empty() ? Color::White() : skinTones.front(),
                             Bind(&CharacterSelectPage::OnSkinToneSelected));
}

void CharacterSelectPage::CreateClothingSetButtons(const std::vector<std::string>& sets) {
  const StaticDataBlob* blob = LoadedData();
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!makeSetButton || !setButtonParent) break;
    auto button = makeSetButton(ui::Node(setButtonParent));
    if (!button) continue;
    button->Owner().SetName("Set_" + sets[i]);
    button->Initialize(sets[i], clothingSetToggleGroup, Bind(&CharacterSelectPage::OnClothingSetSelected), i == 0);
    setButtons.push_back(button);
    // A set the data does not know gets no entry, and OnClothingSetSelected ignores an id without
    // one.
    if (blob && blob->clothing.GetSet(sets[i])) clothingSetsTyped[sets[i]] = blob->clothing.GetSetItems(sets[i]);
  }
}

Task CharacterSelectPage::task_LoadDrivers(std::string setId) {
  const StaticDataBlob* blob = LoadedData();
  if (!blob || blob->sharedConfig.skinColors.empty()) co_return;
  selectedSkinTone = blob->sharedConfig.SkinColors().front();
  auto clothing = clothingSetsTyped[setId];
  selectedClothingSet = setId;
  male.Initialize(clothing, selectedSkinTone, Gender::Male);
  female.Initialize(clothing, selectedSkinTone, Gender::Female);
  co_await Until([this] { return male.Ready() && female.Ready(); });
  initialized = true;
}

void CharacterSelectPage::LateUpdate() {
  if (!IsContentActive() || !initialized || dimmerAlpha <= 0) return;
  // With frames of 0.25 s alpha runs 1, 0.75, 0.5, 0.25, 0. The clamp lets a longer last frame end
  // at exactly 0, where SetIntroAlpha switches the object off and the check above ends the fade.
  SetIntroAlpha(std::clamp(dimmerAlpha - Time::Delta(), 0.0f, 1.0f));
}

void CharacterSelectPage::SetIntroAlpha(float alpha) {
  dimmerAlpha = alpha;
  if (introDimmer) {
    introDimmer->SetColor(Color(0, 0, 0, alpha));
    introDimmer->Owner().SetActive(alpha > 0);
  }
}

void CharacterSelectPage::OnSkinToneSelected(Color color) {
  // Both drivers change, so the hidden one matches if the player goes back and picks it instead.
  for (auto* driver : {&male, &female})
    if (driver->visualization) driver->visualization->ApplySkinColor(color);
  selectedSkinTone = color;
}

void CharacterSelectPage::OnClothingSetSelected(const std::string& setId) {
  auto it = clothingSetsTyped.find(setId);
  if (it == clothingSetsTyped.end()) return;
  for (auto* driver : {&male, &female})
    if (driver->visualization) driver->visualization->ApplyClothing(it->second);
  selectedClothingSet = setId;
}

void CharacterSelectPage::OnClick_SelectMale() {
  if (!selectedCharacter) SelectCharacter(Gender::Male);
}

void CharacterSelectPage::OnClick_SelectFemale() {
  if (!selectedCharacter) SelectCharacter(Gender::Female);
}

// selectedCharacter must be set before ShowDrivers(false), which compares the drivers with it; the
// other order would hide both.
void CharacterSelectPage::SelectCharacter(Gender gender) {
  if (gender == Gender::Female) {
    if (animator) animator->SetTrigger(ANIM_FEMALE);
    selectedCharacter = &female;
  } else if (gender == Gender::Male) {
    if (animator) animator->SetTrigger(ANIM_MALE);
    selectedCharacter = &male;
  } else {
    return;
  }
  ShowDrivers(false);
}

void CharacterSelectPage::OnClick_ClothingSelected() {
  if (!selectedClothingSet.empty() && animator) animator->SetTrigger(ANIM_NAME_INPUT);
}

void CharacterSelectPage::OnClick_ClothingBackButton() {
  if (!selectedCharacter) return;
  // Reopens the gender buttons, which ignore clicks while a driver is chosen.
  selectedCharacter = nullptr;
  if (animator) animator->SetTrigger(ANIM_BACK);
  ShowDrivers(true);
}

// The driver stays chosen, because this step back leads to the clothing and not to the gender.
void CharacterSelectPage::OnClick_NameInputBackButton() {
  if (animator) animator->SetTrigger(ANIM_BACK);
}

// The dimmer's active state doubles as the sending flag: raised before the request, it stops a
// second confirmation, and a failure lowers it again.
bool CharacterSelectPage::Sending() const { return dimmer && dimmer->ActiveSelf(); }

void CharacterSelectPage::OnClick_NameOkClicked() {
  // The steps lead here through the gender, but a confirmation without a driver is ignored all the same.
  if (!selectedCharacter || !input || Sending()) return;
  std::string name = input->GetText();
  if (name.empty()) return;
  if (dimmer) dimmer->SetActive(true);
  // The driver on show decides. The gender kept in the settings stands in when there is no
  // visualization or it reports Undefined.
  Gender gender = selectedCharacter->visualization ? selectedCharacter->visualization->Gender()
                                                   : selectedCharacter->gender;
  if (gender == Gender::Undefined) gender = selectedCharacter->gender;
  auto update = request::UpdateIdentity::Create(name, "", gender, selectedSkinTone,
                                                clothingSetsTyped[selectedClothingSet], "", "");
  ServerAPI::API_UpdateIdentity(update, Bind([this](const PlayerIdentity&) {
                                  if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
                                }),
                                Bind([this](int, const std::string&) {
                                  if (dimmer) dimmer->SetActive(false);
                                }));
}

void CharacterSelectPage::ShowDrivers(bool both) {
  for (auto* driver : {&male, &female}) {
    if (!driver->root) continue;
    bool chosen = driver == selectedCharacter;
    driver->root->SetActive(both || chosen);
    // With both shown, the male stands at x -0.62 and the female at 0.62; a chosen driver stands
    // alone at 0. Height and depth are kept.
    float side = driver == &male ? -DRIVER_SPACING : DRIVER_SPACING;
    Vec3 at = driver->root->LocalPosition();
    driver->root->SetLocalPosition({both ? side : 0.0f, at.y, at.z});
  }
}

void CharacterSelectPage::OnHide() {
  // Stopped first, so that the task cannot go on with drivers that are destroyed below.
  initializeTask.Stop();
  initializeTask = {};
  for (auto& handle : preloadedGear) handle.Release();
  // The list is static and PreloadAll does nothing while it holds a handle, so it must be emptied
  // before gear can load again.
  preloadedGear.clear();
  for (auto* driver : {&male, &female}) {
    if (driver->visualization) Object::Destroy(driver->visualization->OwnerRef());
    driver->visualization = {};
  }
  selectedCharacter = nullptr;
  initialized = false;
  if (stageRoot) stageRoot->SetActive(false);
  sun.On();
  Page::OnHide();
}

}  // namespace dravik
