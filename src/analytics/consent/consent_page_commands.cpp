// The consent pages' commands: "page|action|arguments...", sent through the web view's message bridge.
#include <algorithm>

#include "analytics/consent/consent_content_view_controller.h"
#include "engine/core/log.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"

namespace dravik {
namespace {

// The lambda takes unsigned char because std::tolower has undefined behaviour for the negative
// values that plain char can give for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Empty parts are kept so that later arguments hold their positions: "a||b" gives "a", "", "b".
// Text without a separator comes back as one part, so the result has at least one element.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    auto to = text.find('|', from);
    parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// A missing argument reads as the shared empty string, so a short command needs no length checks.
// The reference points into args and must not outlive it.
const std::string& Arg(const std::vector<std::string>& args, size_t i) {
  static const std::string none;
  return i < args.size() ? args[i] : none;
}
// Exact match: "True", "1" and a missing argument all read as false.
bool BoolArg(const std::vector<std::string>& args, size_t i) { return Arg(args, i) == "true"; }
// std::stod throws on empty, non-numeric and out-of-range text, and all three become 0. It stops
// at the first character that doesn't fit, so "12px" gives 12.
double NumberArg(const std::vector<std::string>& args, size_t i) {
  try {
    return std::stod(Arg(args, i));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

Task ConsentContentViewController::task_Later(float seconds, std::function<void()> step) {
  co_await RealSeconds(seconds);
  step();
}

Task ConsentContentViewController::task_SdkCall(std::function<void()> call) {
  co_await NextFrame();
  if (setup.sdk) call();
}

void ConsentContentViewController::Async(std::function<void()> call) { StartTask(task_SdkCall(std::move(call))); }

// The scripts are built when the delay ends, not when it is scheduled, so the page gets the groups
// and colours as they are by then.
void ConsentContentViewController::ResendGroupsLater(float seconds) {
  StartTask(task_Later(seconds, [this] {
    Eval("groupsChanged(" + groupsData.Dump() + ")");
    if (!pcColors.IsNull()) Eval("pcColorsChanged(" + pcColors.Dump() + ")");
  }));
}

// Returns text rather than running it, because the vendor list sends the scripts through CallPage
// while the delayed refresh after vendor details uses Eval. The list is empty without a service or
// when neither vendor kind has state to show.
std::vector<std::string> ConsentContentViewController::VendorStateScripts() const {
  std::vector<std::string> scripts;
  if (!setup.sdk) return scripts;
  if (auto s = setup.sdk->VendorStateForUi(); s.Size() > 0) scripts.push_back("reflectUnsavedChanges(" + s.Dump() + ")");
  if (auto s = setup.sdk->GoogleVendorStateForUi(); s.Size() > 0)
    scripts.push_back("reflectUnsavedChangesGoogle(" + s.Dump() + ")");
  return scripts;
}

// For example "Banner|DidLoadData|320" becomes page "banner" with args "didloaddata" and "320", so
// in the handlers index 0 is the action and its arguments start at 1. Text without a separator and
// unknown pages are ignored.
void ConsentContentViewController::processConsentCommands(const std::string& command) {
  if (command.find('|') == std::string::npos) return;
  auto parts = Split(command);
  auto page = Lower(parts.front());
  std::vector<std::string> args(parts.begin() + 1, parts.end());
  // Only the action is lowered; identifiers and values keep their case, since they are passed on
  // or compared exactly.
  if (!args.empty()) args[0] = Lower(args[0]);
  if (page == "banner") processBannerCommands(args);
  else if (page == "preferencecenter") processPreferenceCenterCommands(args);
  else if (page == "purposedetails") processPurposeDetailCommands(args);
  else if (page == "customillustration") processCustomIllustrationCommands(args);
  else if (page == "sdklist") processSDKListCommands(args);
  else if (page == "vendorlist") processVendorListCommands(args);
  else if (page == "vendordetails") processVendorDetailsCommands(args);
}

// A page loads in two steps: "readyfordata" asks it to bind its data, and "didloaddata" says it
// can take updates such as colours. The other pages follow the same exchange.
void ConsentContentViewController::processBannerCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    CMUI_OnShowingBanner();
    Eval("doDataBinding()");
  } else if (action == "didloaddata") {
    bannerData_layoutHeight = Lower(Arg(args, 1));
    CMUI_OnShowingBanner();
    if (!bannerColors.IsNull()) CallPage("bannerColorsChanged(" + bannerColors.Dump() + ")");
  } else if (action == "close") {
    // The service call waits for the next frame while CMUI_OnClose runs now, so the dialog's close
    // handling comes before the service learns the choice. Accept and reject work the same way.
    Async([this] { setup.sdk->BannerClose(); });
    CMUI_OnClose();
  } else if (action == "accept") {
    Async([this] { setup.sdk->BannerAcceptAll(); });
    CMUI_OnClose();
  } else if (action == "reject") {
    Async([this] { setup.sdk->BannerRejectAll(); });
    CMUI_OnClose();
  }
}

void ConsentContentViewController::processPreferenceCenterCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    CMUI_OnShowingOther();
    Eval("doDataBinding()");
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
    if (setup.sdk)
      if (auto details = setup.sdk->DataSubjectIdentifierDetails())
        CallPage("refreshDsidInfo(" + details->Dump() + ")");
    // Without groups there is nothing to scroll or colour yet, so the position, the colours and
    // the groups are all held back.
    if (!groupsData.IsNull()) {
      CallPage("updateScrollPosition(" + Json(lastKnownScrollPosition).Dump() + ")");
      if (!pcColors.IsNull()) CallPage("pcColorsChanged(" + pcColors.Dump() + ")");
      CallPage("groupsChanged(" + groupsData.Dump() + ")");
    }
    CallPage("bannerColorsChanged(" + bannerColors.Dump() + ")");
  } else if (action == "rememberposition") {
    // The position is kept here rather than in the page, so it can be handed back at the next
    // "didloaddata". Changing a category or leaving by any of the buttons below resets it to the
    // top.
    lastKnownScrollPosition = NumberArg(args, 1);
  } else if (action == "updateconsentvalueforcategory") {
    lastKnownScrollPosition = 0;
    // The value may come as "true" or "1", but the flag after it counts only as "true".
    bool value = Arg(args, 2) == "true" || Arg(args, 2) == "1";
    if (setup.sdk) setup.sdk->UpdateCategoryConsent(Arg(args, 1), value, BoolArg(args, 3));
  } else if (action == "confirmchoices") {
    lastKnownScrollPosition = 0;
    Async([this] { setup.sdk->SaveChoices(); });
    CMUI_OnClose();
  } else if (action == "allowall") {
    lastKnownScrollPosition = 0;
    Async([this] { setup.sdk->PreferenceCenterAcceptAll(); });
    CMUI_OnClose();
  } else if (action == "rejectall") {
    lastKnownScrollPosition = 0;
    Async([this] { setup.sdk->PreferenceCenterRejectAll(); });
    CMUI_OnClose();
  } else if (action == "close") {
    lastKnownScrollPosition = 0;
    // Dropping the pending changes happens at once, before the page is left, unlike the saving
    // calls above, which wait a frame.
    if (setup.sdk) setup.sdk->DiscardPendingChanges();
    CMUI_OnClose();
  } else if (action == "back") {
    lastKnownScrollPosition = 0;
    if (setup.sdk) setup.sdk->DiscardPendingChanges();
    CMUI_OnShowingBanner();
    if (webViewObject) webViewObject->GoBack();
  }
}

// Keeps a scroll position of its own, so visiting a purpose leaves the preference centre's
// position alone.
void ConsentContentViewController::processPurposeDetailCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    CMUI_OnShowingOther();
    Eval("doDataBinding()");
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
    if (!groupsData.IsNull()) {
      CallPage("updateScrollPosition(" + Json(lastKnownScrollPositionPCDetails).Dump() + ")");
      CallPage("groupsChanged(" + groupsData.Dump() + ")");
      if (!pcColors.IsNull()) CallPage("pcColorsChanged(" + pcColors.Dump() + ")");
    }
  } else if (action == "rememberposition") {
    lastKnownScrollPositionPCDetails = NumberArg(args, 1);
  } else if (action == "updateconsentvalueforcategory") {
    if (setup.sdk) setup.sdk->UpdateCategoryConsent(Arg(args, 1), BoolArg(args, 2), BoolArg(args, 3));
  } else if (action == "updateconsentvalueforcategoryli") {
    if (setup.sdk) setup.sdk->UpdateCategoryLegitimateInterest(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "back") {
    lastKnownScrollPositionPCDetails = 0;
    if (webViewObject) webViewObject->GoBack();
    // The delay gives GoBack time to bring the earlier page back; sent at once, the scripts could
    // run in the page being left.
    if (!groupsData.IsNull()) ResendGroupsLater(0.4f);
  } else if (action == "close") {
    CMUI_OnClose();
  }
}

// This page is only bound and shown: no groups, colours or consents are pushed to it.
void ConsentContentViewController::processCustomIllustrationCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    Eval("doDataBinding()");
    CMUI_OnShowingOther();
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
  } else if (action == "back") {
    if (webViewObject) webViewObject->GoBack();
  }
}

void ConsentContentViewController::processSDKListCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    Eval("doDataBinding()");
    CMUI_OnShowingOther();
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
    if (!pcColors.IsNull()) CallPage("pcColorsChanged(" + pcColors.Dump() + ")");
    if (setup.sdk) CallPage("sdkListConsentsChanged(" + setup.sdk->AllSdkConsents().Dump() + ")");
  } else if (action == "updateconsentvalueforsdk") {
    if (setup.sdk) setup.sdk->UpdateSdkConsent(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "updateconsentvalueforsdks") {
    // All the identifiers travel in one argument, so their list cannot contain '|', which Split
    // would cut.
    if (setup.sdk) setup.sdk->UpdateSdksConsent(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "back") {
    if (webViewObject) webViewObject->GoBack();
    ResendGroupsLater(0.3f);
  } else if (action == "close") {
    CMUI_OnClose();
  }
}

void ConsentContentViewController::processVendorListCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    CMUI_OnShowingOther();
    Eval("doDataBinding()");
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
    // Without the service the colours are skipped too, not just the vendor state.
    if (!setup.sdk) return;
    for (auto& script : VendorStateScripts()) CallPage(std::move(script));
    if (!vendorColors.IsNull()) CallPage("vendorColorsChanged(" + vendorColors.Dump() + ")");
  } else if (action == "updateconsentvalueforvendor") {
    if (setup.sdk) setup.sdk->UpdateVendorConsent(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "updateconsentvalueforgooglevendor") {
    if (setup.sdk) setup.sdk->UpdateGoogleVendorConsent(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "updateconsentvalueforvendors") {
    // The bulk commands put the value before the identifiers, the reverse of the single-vendor
    // ones: in "vendorlist|updateconsentvalueforvendors|true|ids", argument 1 is the value and
    // argument 2 the list.
    if (setup.sdk) setup.sdk->UpdateVendorsConsent(Arg(args, 2), BoolArg(args, 1));
  } else if (action == "updateconsentvalueforgooglevendors") {
    if (setup.sdk) setup.sdk->UpdateGoogleVendorsConsent(Arg(args, 2), BoolArg(args, 1));
  } else if (action == "back") {
    // With no page to go back to, "back" would do nothing, so it closes the dialog instead.
    if (!webViewObject || !webViewObject->CanGoBack()) {
      CMUI_OnClose();
      return;
    }
    webViewObject->GoBack();
    // The extra argument names the page being returned to. It must be exactly "banner" in lower
    // case, as only the action was lowered.
    if (PlatformHelper::CurrentPlatform() == PlatformHelper::PlatformType::iOS && Arg(args, 1) == "banner") CMUI_OnShowingBanner();
  } else if (action == "close") {
    CMUI_OnClose();
  }
}

void ConsentContentViewController::processVendorDetailsCommands(const std::vector<std::string>& args) {
  auto& action = Arg(args, 0);
  if (action == "readyfordata") {
    CMUI_OnShowingOther();
    Eval("doDataBinding()");
  } else if (action == "didloaddata") {
    CMUI_OnShowingOther();
    if (setup.sdk)
      if (auto s = setup.sdk->VendorStateForUi(); s.Size() > 0) CallPage("reflectUnsavedChanges(" + s.Dump() + ")");
  } else if (action == "updateconsentvalueforvendor") {
    if (setup.sdk) setup.sdk->UpdateVendorConsent(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "updateconsentvalueforvendorlegitimateinterest") {
    if (setup.sdk) setup.sdk->UpdateVendorLegitimateInterest(Arg(args, 1), BoolArg(args, 2));
  } else if (action == "accept" || action == "close" || action == "back" || action == "reject") {
    // All four actions just go back. The player's switches were already passed to the service one
    // by one by the update commands above, so nothing is left to submit.
    if (webViewObject) webViewObject->GoBack();
    // The state is read after the delay and covers both vendor kinds, since the page returned to
    // may list both.
    StartTask(task_Later(0.3f, [this] {
      for (const auto& script : VendorStateScripts()) Eval(script);
    }));
  }
}

}  // namespace dravik
