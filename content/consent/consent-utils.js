// What every consent page shares: the command bridge and the page functions the game calls.
var consentPage = {
  prefix: "https://dravik-consent/",
  page: "",
  send: function (action, args) {
    var text = [this.page, action].concat(args || []).join("|");
    window.location.href = this.prefix + encodeURIComponent(text);
  },
  start: function (page) {
    this.page = page;
    this.send("readyfordata");
  }
};
function doDataBinding() {
  if (typeof jsonDataFromFile !== "undefined") ko.applyBindings(jsonDataFromFile, document.body);
  consentPage.send("didloaddata", consentPage.page === "banner" ? [jsonDataFromFile.layoutHeight || "full"] : []);
}
function groupsChanged(groups) { consentPage.groups = groups; }
function bannerColorsChanged(colors) { consentPage.bannerColors = colors; }
function pcColorsChanged(colors) { consentPage.pcColors = colors; }
function vendorColorsChanged(colors) { consentPage.vendorColors = colors; }
function updateScrollPosition(y) { window.scrollTo(0, y); }
function refreshDsidInfo(info) { consentPage.dsid = info; }
function sdkListConsentsChanged(consents) { consentPage.sdks = consents; }
function reflectUnsavedChanges(state) { consentPage.vendors = state; }
function reflectUnsavedChangesGoogle(state) { consentPage.googleVendors = state; }
