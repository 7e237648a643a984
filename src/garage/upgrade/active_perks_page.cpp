/*
 * Lists the perks the player has claimed on the reputation track, one row for each perk with its
 * trigger chance. OnShow starts a task that waits for the static data, keeps the track's rewards
 * and only then creates the identity handler. Each identity that arrives goes through ClaimedPerks
 * and fills a set of rows that is reused between refreshes.
 */
#include "garage/upgrade/active_perks_page.h"

#include <cmath>

#include "data/static/static_data_blob.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/resources/resource_util.h"
#include "online/login_manager.h"

namespace dravik {
namespace {

const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace

// Merges the claimed rewards by perk id, in the order each id first appears. Claims of one perk
// with the values 1, 3 and 2 give a single entry with 3, the highest and not the sum. Rewards that
// do not parse and ids missing from the static data are left out.
std::vector<std::pair<std::string, ActivePerksPage::PerkValue>> ActivePerksPage::ClaimedPerks(
    const PlayerIdentity& identity, const std::vector<DataCareerRewardTrackItem>& track, const DataPerks& perks) {
  std::vector<std::pair<std::string, PerkValue>> out;
  for (auto& reward : identity.ReputationState().GetClaimedRewards(track, ResourceType::Perk)) {
    IdValue<int32_t> pair;
    if (!ResourceUtil::TryParseIdValue(reward, pair)) continue;
    auto known = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == pair.id; });
    if (known != out.end()) {
      known->second.value = std::max(known->second.value, pair.value);
      continue;
    }
    const auto* perk = perks.GetPerk(pair.id);
    if (!perk) continue;
    out.emplace_back(pair.id, PerkValue{perk->titleTag, perk->descriptionTag, pair.value});
  }
  return out;
}

void ActivePerksPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (spinner) spinner->SetActive(true);
  initializeTask.Stop();
  initializeTask = StartTask(task_Initialize());
}

Task ActivePerksPage::task_Initialize() {
  co_await Until([] { return LoadedData() != nullptr; });
  // Stored before the handler exists, because OnIdentityRefreshed returns at once without it.
  reputationRewards = LoadedData()->repTrackRewards.Items();
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind(&ActivePerksPage::OnIdentityRefreshed),
                                                          "active_perks_identity", Priority::Minor);
}

void ActivePerksPage::OnIdentityRefreshed(const PlayerIdentity* identity) {
  const StaticDataBlob* blob = LoadedData();
  if (!reputationRewards || !identity || !blob) return;
  auto perks = ClaimedPerks(*identity, *reputationRewards, blob->perks);
  size_t rows = std::max(perkItems.size(), perks.size());
  if (noPerksItem) noPerksItem->SetActive(rows == 0);
  // Rows are added but never removed: with 3 in place and 5 perks, 2 are made, and a later list of
  // 2 hides the other 3. Only new rows join the autosize groups, so none is added twice. A factory
  // that returns nothing ends the loop, which would otherwise not finish.
  while (perkItems.size() < rows && makePerkItem && perkParent) {
    auto item = makePerkItem(ui::Node(perkParent));
    if (!item) break;
    perkItems.push_back(item);
    if (autosizeGroupTitle && item->textTitle) autosizeGroupTitle->AddTarget(item->textTitle->Owner().Get<ui::Text>());
    if (autosizeGroupDescription && item->textDescription)
      autosizeGroupDescription->AddTarget(item->textDescription->Owner().Get<ui::Text>());
  }
  for (auto& item : perkItems)
    if (item) item->Owner().SetActive(false);
  // Both bounds are needed, as there may be fewer rows than perks when the factory gave none.
  for (size_t i = 0; i < perks.size() && i < perkItems.size(); ++i) {
    // The chance is rounded and not cut: 0.29 * 100 can land just below 29, which a plain cast
    // would turn into 28.
    auto& perk = perks[i].second;
    // The description reads the chance as a whole percentage.
    int percentage = static_cast<int>(std::lround(blob->perks.GetTriggerChance(perk.value) * 100));
    perkItems[i]->Initialize(perk.tagTitle, perk.tagDesc, percentage);
  }
  if (spinner) spinner->SetActive(false);
}

bool ActivePerksPage::SpinnerShown() const { return spinner && spinner->ActiveSelf(); }
bool ActivePerksPage::NoPerksShown() const { return noPerksItem && noPerksItem->ActiveSelf(); }

void ActivePerksPage::OnClick_Close() { PopSelf(); }

void ActivePerksPage::OnHide() {
  Page::OnHide();
  // Stopped so that a wait still running cannot create a handler after the page is hidden.
  initializeTask.Stop();
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
}

}  // namespace dravik
