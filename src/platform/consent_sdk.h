// The consent-management service: it decides whether the consent banner must be shown, hands out the
// banner, preference-centre and vendor-list data the consent pages draw, takes the player's answers
// (all, none, per category, per SDK, per vendor) and reports the resulting SDK consent values through
// its event stream, which may run on any thread.
//
// The desktop stand-in keeps the choice in one file of the data folder and reads its data from the
// game's content; it reports every stored status at each start, so the game's own flags always follow
// what it has stored.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace dravik {

struct ConsentSdkStartResult {
  bool exception = false;
  std::string exceptionText;
};

enum class ConsentSdkEventKind {
  BannerDataAvailable,
  VendorListDataAvailable,
  GroupsDataChanged,
  SdkConsentValuesChanged,  // properties: "sdk_status_changes": [{"sdk_SdkId", "sdk_status"}]
  ProfileManagementWarning,
  Other,
};

struct ConsentSdkEvent {
  ConsentSdkEventKind kind = ConsentSdkEventKind::Other;
  Json properties = Json::MakeObject();
};

class ConsentSdk {
 public:
  using Params = std::map<std::string, std::string>;
  virtual ~ConsentSdk() = default;

  // Starts (or restarts) with these parameters; done is called once, possibly on another thread.
  virtual void Start(Params params, std::function<void(ConsentSdkStartResult)> done) = 0;
  virtual bool ShouldShowBanner() const = 0;
  virtual bool DarkMode() const = 0;
  virtual void SetDarkMode(bool on) = 0;
  // One handler; events may arrive on any thread.
  virtual void SetEventHandler(std::function<void(const ConsentSdkEvent&)> handler) = 0;

  virtual void BannerClose() = 0;
  virtual void BannerAcceptAll() = 0;
  virtual void BannerRejectAll() = 0;
  virtual void PreferenceCenterAcceptAll() = 0;
  virtual void PreferenceCenterRejectAll() = 0;
  virtual void SaveChoices() = 0;
  virtual void DiscardPendingChanges() = 0;

  virtual void UpdateCategoryConsent(const std::string& category, bool value, bool updateParentsAndChildren) = 0;
  virtual void UpdateCategoryLegitimateInterest(const std::string& category, bool value) = 0;
  virtual void UpdateSdkConsent(const std::string& sdkId, bool value) = 0;
  virtual void UpdateSdksConsent(const std::string& sdkList, bool value) = 0;
  virtual void UpdateVendorConsent(const std::string& vendorId, bool value) = 0;
  virtual void UpdateVendorsConsent(const std::string& vendorList, bool value) = 0;
  virtual void UpdateGoogleVendorConsent(const std::string& vendorId, bool value) = 0;
  virtual void UpdateGoogleVendorsConsent(const std::string& vendorList, bool value) = 0;
  virtual void UpdateVendorLegitimateInterest(const std::string& vendorId, bool value) = 0;

  virtual Json VendorStateForUi() const = 0;
  virtual Json GoogleVendorStateForUi() const = 0;
  virtual Json AllSdkConsents() const = 0;
  virtual std::optional<Json> DataSubjectIdentifierDetails() const = 0;
  virtual Json BannerData() const = 0;
  virtual Json PreferenceCenterData() const = 0;
  virtual Json VendorListData() const = 0;
  virtual std::vector<std::string> LogLines() const = 0;
  // Forgets the stored consent data.
  virtual void ClearData() = 0;
};

class DesktopConsentSdk final : public ConsentSdk {
 public:
  // dataFile: the banner, preference-centre and vendor-list data with the groups and their SDKs;
  // storeFile: where the player's choice is kept.
  DesktopConsentSdk(std::filesystem::path dataFile, std::filesystem::path storeFile);

  void Start(Params params, std::function<void(ConsentSdkStartResult)> done) override;
  bool ShouldShowBanner() const override;
  bool DarkMode() const override { return darkMode; }
  void SetDarkMode(bool on) override { darkMode = on; }
  void SetEventHandler(std::function<void(const ConsentSdkEvent&)> handler) override;

  void BannerClose() override;
  void BannerAcceptAll() override { SetAll(true), Commit(); }
  void BannerRejectAll() override { SetAll(false), Commit(); }
  void PreferenceCenterAcceptAll() override { SetAll(true), Commit(); }
  void PreferenceCenterRejectAll() override { SetAll(false), Commit(); }
  void SaveChoices() override { Commit(); }
  void DiscardPendingChanges() override;

  void UpdateCategoryConsent(const std::string& category, bool value, bool updateParentsAndChildren) override;
  void UpdateCategoryLegitimateInterest(const std::string& category, bool value) override;
  void UpdateSdkConsent(const std::string& sdkId, bool value) override;
  void UpdateSdksConsent(const std::string& sdkList, bool value) override;
  void UpdateVendorConsent(const std::string& vendorId, bool value) override;
  void UpdateVendorsConsent(const std::string& vendorList, bool value) override;
  void UpdateGoogleVendorConsent(const std::string& vendorId, bool value) override;
  void UpdateGoogleVendorsConsent(const std::string& vendorList, bool value) override;
  void UpdateVendorLegitimateInterest(const std::string& vendorId, bool value) override;

  Json VendorStateForUi() const override { return vendorState; }
  Json GoogleVendorStateForUi() const override { return Json::MakeObject(); }
  Json AllSdkConsents() const override;
  std::optional<Json> DataSubjectIdentifierDetails() const override { return std::nullopt; }
  Json BannerData() const override { return banner; }
  Json PreferenceCenterData() const override;
  Json VendorListData() const override { return vendorList; }
  std::vector<std::string> LogLines() const override;
  void ClearData() override;

  // What it was started with, for tests.
  const Params& StartedWith() const { return params; }
  bool Started() const { return started; }

 private:
  struct Group {
    std::string id;
    bool required = false;  // strictly necessary: always on
    std::vector<std::string> sdks;
  };
  bool LoadData(std::string& error);
  void LoadStore();
  void SetAll(bool on);
  // Stores the pending choice and reports it.
  void Commit();
  void ReportStatuses();
  void Emit(ConsentSdkEventKind kind, Json properties = Json::MakeObject());
  void Note(std::string line);

  std::filesystem::path dataFile;
  std::filesystem::path storeFile;
  Params params;
  Json banner = Json::MakeObject();
  Json preferenceCenter = Json::MakeObject();
  Json vendorList = Json::MakeObject();
  Json vendorState = Json::MakeObject();
  std::vector<Group> groups;
  std::map<std::string, bool> stored;   // group id -> consent, as kept in the store file
  std::map<std::string, bool> pending;  // the choice being edited
  bool answered = false;
  bool started = false;
  bool darkMode = false;
  std::function<void(const ConsentSdkEvent&)> handler;
  mutable std::mutex logLock;
  std::vector<std::string> log;
};

}  // namespace dravik
