/*
 * Runs the player's consent from a data file that defines the groups and a store file that keeps
 * the answer. Choices live in two maps: pending takes the edits, stored is what counts, and Commit
 * moves the first into the second, writes it and tells the listener. Start has to succeed first,
 * since it loads the groups that the other steps walk through; Commit does nothing before that.
 * Required groups stay on whatever the player or the store file says.
 */
#include "platform/consent_sdk.h"

#include <system_error>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {
namespace {

constexpr std::string_view LOG = "Consent";

// Reads a kept status as a boolean or a number: true and 1 count as consent, while 0, 2, a text or
// null do not. An entry in doubt therefore reads as no consent.
bool TruthyStatus(const Json& value) {
  if (auto b = value.GetBool()) return *b;
  if (auto i = value.GetInt()) return *i == 1;
  return false;
}

}  // namespace

DesktopConsentSdk::DesktopConsentSdk(std::filesystem::path data, std::filesystem::path store)
    : dataFile(std::move(data)), storeFile(std::move(store)) {}

void DesktopConsentSdk::Note(std::string line) {
  // The lock covers the log lines only; the consent maps and flags are used without it.
  std::lock_guard lock(logLock);
  log.push_back(std::move(line));
}

std::vector<std::string> DesktopConsentSdk::LogLines() const {
  std::lock_guard lock(logLock);
  // Returns a copy made under the lock, so the caller can walk it while more lines are added.
  return log;
}

void DesktopConsentSdk::SetEventHandler(std::function<void(const ConsentSdkEvent&)> h) { handler = std::move(h); }

void DesktopConsentSdk::Emit(ConsentSdkEventKind kind, Json properties) {
  // The handler runs inside this call, before the caller goes on, so state it may read has to be
  // up to date first. Without a handler the event is lost, which is why one has to be set before
  // Start to see the events Start sends.
  if (handler) handler(ConsentSdkEvent{kind, std::move(properties)});
}

bool DesktopConsentSdk::LoadData(std::string& error) {
  auto text = files::Read(dataFile);
  if (!text) {
    error = "cannot read the consent data " + dataFile.string();
    return false;
  }
  auto doc = Json::Parse(*text, &error);
  if (!doc || !doc->IsObject()) {
    error = "the consent data " + dataFile.filename().string() + " is not a JSON object" +
            (error.empty() ? "" : ": " + error);
    return false;
  }
  auto* b = doc->Find("banner");
  auto* pc = doc->Find("preferenceCenter");
  auto* groupList = pc ? pc->Find("groups") : nullptr;
  if (!b || !b->IsObject() || !pc || !pc->IsObject() || !groupList || !groupList->Items()) {
    error = "the consent data lacks its banner, preference centre or groups";
    return false;
  }
  // Groups are gathered in a local list and the members are assigned only after every group has
  // passed, so a bad file leaves the earlier data as it was.
  std::vector<Group> parsed;
  for (auto& g : *groupList->Items()) {
    auto* id = g.Find("CustomGroupId");
    if (!id || !id->GetString() || id->GetString()->empty()) {
      error = "a consent group has no CustomGroupId";
      return false;
    }
    Group group{*id->GetString(), false, {}};
    // A missing or non-boolean flag leaves the group optional.
    if (auto* required = g.Find("required")) group.required = required->GetBool().value_or(false);
    if (auto* sdks = g.Find("sdks"); sdks && sdks->Items())
      for (auto& s : *sdks->Items())
        if (s.GetString()) group.sdks.push_back(*s.GetString());
    parsed.push_back(std::move(group));
  }
  banner = *b;
  preferenceCenter = *pc;
  auto* vendors = doc->Find("vendorList");
  // Unlike the banner and the groups, the vendor list may be missing; an empty object takes its
  // place.
  vendorList = vendors && vendors->IsObject() ? *vendors : Json::MakeObject();
  groups = std::move(parsed);
  return true;
}

void DesktopConsentSdk::LoadStore() {
  answered = false;
  stored.clear();
  // Defaults come first: required groups on, the rest off. They stand if there is no store file or
  // it cannot be read.
  for (auto& g : groups) stored[g.id] = g.required;
  auto text = files::Read(storeFile);
  if (!text) return;
  std::string error;
  auto doc = Json::Parse(*text, &error);
  auto* kept = doc ? doc->Find("groups") : nullptr;
  if (!kept || !kept->IsObject()) {
    Log::Error(LOG, "the stored consent {} is unreadable; asking again", storeFile.filename().string());
    Note("stored consent unreadable");
    return;
  }
  // Walks the known groups, not the kept ones. With groups A and B and a file holding A: 1 and C:
  // 1, A is on, B keeps its default and C is ignored.
  for (auto& g : groups)
    if (auto* v = kept->Find(g.id)) stored[g.id] = g.required || TruthyStatus(*v);
  answered = true;
}

void DesktopConsentSdk::Start(Params p, std::function<void(ConsentSdkStartResult)> done) {
  params = std::move(p);
  Note("start, language " + (params.contains("languageCode") ? params["languageCode"] : std::string("none")));
  std::string error;
  if (!LoadData(error)) {
    Note("not started: " + error);
    if (done) done({true, error});
    return;
  }
  started = true;
  LoadStore();
  // Edits begin from the stored choice, so a Commit without any edit changes nothing.
  pending = stored;
  Emit(ConsentSdkEventKind::BannerDataAvailable);
  Emit(ConsentSdkEventKind::VendorListDataAvailable);
  // Only an earlier answer is reported. A new player's SDKs get no status from Start; the first
  // one comes with Commit.
  if (answered) ReportStatuses();
  if (done) done({});
}

bool DesktopConsentSdk::ShouldShowBanner() const { return started && !answered; }

void DesktopConsentSdk::SetAll(bool on) {
  // Only pending changes here; nothing takes effect or is written until Commit.
  for (auto& g : groups) pending[g.id] = g.required || on;
}

void DesktopConsentSdk::BannerClose() {
  // Closing without an answer keeps what is set, which for a new player is the strictly necessary only.
  Commit();
}

void DesktopConsentSdk::DiscardPendingChanges() { pending = stored; }

void DesktopConsentSdk::Commit() {
  if (!started) return;
  // Required is applied again here, so no edit can switch such a group off. A group missing from
  // pending counts as off.
  for (auto& g : groups) stored[g.id] = g.required || pending[g.id];
  pending = stored;
  // Set before the write, so the choice holds for this run even if the file cannot be written.
  answered = true;
  Json kept = Json::MakeObject();
  for (auto& g : groups) kept.Set(g.id, stored[g.id] ? 1 : 0);
  Json doc = Json::MakeObject();
  doc.Set("groups", std::move(kept));
  std::error_code ec;
  // With ec a failure does not throw; a directory that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(storeFile.parent_path(), ec);
  if (!files::WriteAtomic(storeFile, doc.Dump())) {
    Log::Error(LOG, "cannot keep the consent choice in {}", storeFile.string());
    Note("choice not stored");
  }
  // The groups first, so that a listener reading them with the statuses sees the new ones.
  Emit(ConsentSdkEventKind::GroupsDataChanged);
  // Statuses come from stored, which is why it has to be updated before this call.
  ReportStatuses();
}

void DesktopConsentSdk::ReportStatuses() {
  Json changes = Json::MakeArray();
  // Lists every SDK of every group, not just those whose status changed.
  for (auto& g : groups)
    for (auto& sdk : g.sdks) {
      Json change = Json::MakeObject();
      change.Set("sdk_SdkId", sdk);
      change.Set("sdk_status", stored[g.id] ? "active" : "inactive");
      changes.Push(std::move(change));
    }
  Json props = Json::MakeObject();
  props.Set("sdk_status_changes", std::move(changes));
  Emit(ConsentSdkEventKind::SdkConsentValuesChanged, std::move(props));
}

// Changes one optional group in pending and announces it at once, though it counts only after
// Commit. A required or unknown category changes nothing and leaves a log line.
void DesktopConsentSdk::UpdateCategoryConsent(const std::string& category, bool value, bool) {
  for (auto& g : groups)
    if (g.id == category && !g.required) {
      pending[g.id] = value;
      Emit(ConsentSdkEventKind::GroupsDataChanged);
      return;
    }
  Note("no changeable category " + category);
}

void DesktopConsentSdk::UpdateCategoryLegitimateInterest(const std::string& category, bool) {
  Note("no legitimate interest for " + category);
}
void DesktopConsentSdk::UpdateSdkConsent(const std::string& sdkId, bool) {
  Note("SDKs follow their category: " + sdkId);
}
void DesktopConsentSdk::UpdateSdksConsent(const std::string& sdkList, bool) {
  Note("SDKs follow their category: " + sdkList);
}
void DesktopConsentSdk::UpdateVendorConsent(const std::string& vendorId, bool value) {
  // Vendor choices skip pending and take hold at once; Commit does not write them to the store
  // file.
  vendorState.Set(vendorId, value ? 1 : 0);
}
void DesktopConsentSdk::UpdateVendorsConsent(const std::string& vendors, bool value) {
  std::string::size_type from = 0;
  // Splits at commas and skips empty parts: "3,,8" sets 3 and 8. The <= lets a trailing comma end
  // cleanly, as substr at the very end gives an empty text. Spaces are not trimmed, so "3, 8"
  // would set " 8".
  while (from <= vendors.size()) {
    auto to = vendors.find(',', from);
    auto id = vendors.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!id.empty()) vendorState.Set(id, value ? 1 : 0);
    if (to == std::string::npos) break;
    from = to + 1;
  }
}
void DesktopConsentSdk::UpdateGoogleVendorConsent(const std::string& vendorId, bool) {
  Note("no such vendor list: " + vendorId);
}
void DesktopConsentSdk::UpdateGoogleVendorsConsent(const std::string& vendors, bool) {
  Note("no such vendor list: " + vendors);
}
void DesktopConsentSdk::UpdateVendorLegitimateInterest(const std::string& vendorId, bool) {
  Note("no legitimate interest for vendor " + vendorId);
}

Json DesktopConsentSdk::AllSdkConsents() const {
  Json all = Json::MakeObject();
  // Answers from stored, so edits not yet committed do not show. The contains check is needed
  // because at() throws for a missing group.
  for (auto& g : groups)
    for (auto& sdk : g.sdks) all.Set(sdk, stored.contains(g.id) && stored.at(g.id) ? 1 : 0);
  return all;
}

Json DesktopConsentSdk::PreferenceCenterData() const {
  // Works on a copy, so the loaded data stays as it was read. The switches show pending, which
  // lets the screen reflect edits before they are committed.
  Json data = preferenceCenter;
  if (auto* list = data.Find("groups"); list && list->Items())
    for (auto& g : *list->Items()) {
      auto* id = g.Find("CustomGroupId");
      if (!id || !id->GetString()) continue;
      auto it = pending.find(*id->GetString());
      g.Set("uiControlState", it != pending.end() && it->second ? 1 : 0);
    }
  return data;
}

void DesktopConsentSdk::ClearData() {
  std::error_code ec;
  // A file that does not exist is no error here, so clearing twice does no harm.
  std::filesystem::remove(storeFile, ec);
  // Makes ShouldShowBanner true again if the service has started. No event is sent, so listeners
  // hear of the reset only at the next Commit.
  answered = false;
  for (auto& g : groups) stored[g.id] = g.required;
  pending = stored;
  Note("consent data deleted");
}

}  // namespace dravik
