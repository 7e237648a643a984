/*
 * Draws a local consent page with canvas widgets, taking its identity from the HTML file and its
 * texts and groups from the JSON file that page includes. Open reads the identity and command
 * prefix but draws nothing; BindData then loads the data and picks the drawing routine by page
 * name. Taps go out through Command as encoded text posted to the web view, while GroupsChanged
 * brings switch states back in. The root object carries visibility and alpha, and its child page
 * carries the position and the drawn content.
 */
#include "platform/local_page_view.h"

#include <filesystem>
#include <regex>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"
#include "platform/web_view.h"

namespace dravik {
namespace {

constexpr std::string_view LOG = "WebView";
constexpr std::string_view DATA_PREFIX = "var jsonDataFromFile = ";

// Expects the name attribute directly before content, both in double quotes. The name goes into
// the pattern as it stands, so it must hold no regex special characters. A missing tag and empty
// content both give an empty string.
std::string Meta(const std::string& html, const std::string& name) {
  std::regex pattern("<meta\\s+name=\"" + name + "\"\\s+content=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(html, m, pattern) ? m[1].str() : std::string();
}

// The JSON data file the page includes.
std::string IncludedData(const std::string& html) {
  // The pattern allows no slash in the name, so the data file is looked up directly in the page's
  // own folder.
  static const std::regex pattern("src=\"([A-Za-z0-9_]+\\.json)\"");
  std::smatch m;
  return std::regex_search(html, m, pattern) ? m[1].str() : std::string();
}

// Percent-encodes byte by byte, so a UTF-8 character becomes several escapes. The separator '|' is
// 0x7C: the high half gives 7 and the low half 12, hence "%7C". The unsigned type keeps bytes
// above 127 valid for isalnum and as table indexes.
std::string Encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/' || c == ':') {
      out += static_cast<char>(c);
    } else {
      static constexpr char HEX[] = "0123456789ABCDEF";
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

void SetLabel(const Ref<ui::Button>& button, const std::string& text) {
  if (auto label = button->Owner().Find("Label")) label->Get<ui::Text>()->SetText(text);
}

}  // namespace

LocalPageView::LocalPageView(DesktopWebView& v) : view(v) {
  root = ui::Node::Root("ConsentWebView", SORTING_ORDER);
  // The root outlives scene changes, which is why the destructor has to destroy it explicitly.
  World::Get().Scenes().KeepAcrossLoads(root.Obj());
  page = root.Child("Page");
  SetTop(0);
}

LocalPageView::~LocalPageView() {
  if (root.Obj()) Object::Destroy(root.Obj());
}

// Applies the same test as Open, a non-empty "consent-page" tag, without changing any view.
bool LocalPageView::IsLocalPage(const std::string& path) {
  auto html = files::Read(path);
  return html && !Meta(*html, "consent-page").empty();
}

bool LocalPageView::Open(const std::string& path) {
  auto html = files::Read(path);
  if (!html) return false;
  auto name = Meta(*html, "consent-page");
  if (name.empty()) return false;
  // Reached only once the file has proved to be a local page, so a failed Open leaves the previous
  // page drawn and its commands working.
  Clear();
  pageName = name;
  commandPrefix = Meta(*html, "command-prefix");
  folder = std::filesystem::path(path).parent_path().string();
  dataFile = IncludedData(*html);
  // Drops the previous page's data, so its texts cannot be mistaken for those of the new page
  // before BindData runs.
  data = Json();
  return true;
}

// The switch map is emptied together with the widgets it refers to, so GroupsChanged finds no
// entry from an earlier drawing.
void LocalPageView::Clear() {
  if (page.Obj()) page.Obj()->DestroyChildren();
  groupSwitches.clear();
}

// Joins page, action and arguments with bars and encodes the whole, leaving the prefix as it is.
// On the banner page, "accept" is posted as the prefix followed by "banner%7Caccept".
void LocalPageView::Command(const std::string& action, const std::string& args) {
  view.Post(commandPrefix + Encode(pageName + "|" + action + (args.empty() ? "" : "|" + args)));
}

// A missing member, one that is not a string and an empty string all give the fallback, so a blank
// button text in the data still yields a readable label.
std::string LocalPageView::Text(const char* member, const char* fallback) const {
  auto* v = data.Find(member);
  return v && v->GetString() && !v->GetString()->empty() ? *v->GetString() : std::string(fallback);
}

std::string LocalPageView::LayoutHeight() const { return Text("layoutHeight", "full"); }

bool LocalPageView::BindData() {
  // Clearing first lets the game bind again without stacking a second sheet on the first.
  Clear();
  std::optional<Json> parsed;
  std::string error = "the page includes no data";
  if (!dataFile.empty()) {
    auto text = files::Read(std::filesystem::path(folder) / dataFile);
    if (!text) {
      error = "cannot read " + dataFile;
    } else if (!text->starts_with(DATA_PREFIX)) {
      error = dataFile + " is not a page data file";
    } else {
      parsed = Json::Parse(std::string_view(*text).substr(DATA_PREFIX.size()), &error);
      // Valid JSON that is not an object, such as a list, is refused too, because the drawing code
      // looks everything up by member name.
      if (parsed && !parsed->IsObject()) parsed.reset(), error = "not an object";
    }
  }
  if (!parsed) {
    Log::Error(LOG, "the {} page cannot show its data: {}", pageName, error);
    DrawUnavailable();
    return false;
  }
  // Must come before drawing, since the draw routines read their texts through the data member.
  data = std::move(*parsed);
  if (pageName == "banner")
    DrawBanner();
  else if (pageName == "preferencecenter")
    DrawPreferenceCenter();
  else
    DrawOther();
  return true;
}

ui::Node LocalPageView::Sheet() {
  auto sheet = page.Panel("Sheet", theme::palette::PANEL, theme::RoundedSprite(theme::RADIUS * 1.5f));
  sheet.Fill();
  auto column = sheet.Column("Column", {.gap = theme::GAP, .padding = ui::Padding::All(theme::MARGIN)});
  column.Fill();
  return column;
}

void LocalPageView::DrawBanner() {
  auto column = Sheet();
  column.Literal("Title", Text("BannerTitle", "Your privacy"), theme::HeadingStyle());
  column.Literal("Text", Text("AlertNoticeText", ""), theme::BodyStyle()).Flex(-1, 1);
  auto buttons = column.Row("Buttons", {.gap = theme::GAP, .expand = true});
  buttons.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  auto reject = theme::QuietButton(buttons, "ConsentReject", "", [this] { Command("reject"); });
  SetLabel(reject, Text("BannerRejectAllButtonText", "Reject all"));
  auto accept = theme::PrimaryButton(buttons, "ConsentAccept", "", [this] { Command("accept"); });
  SetLabel(accept, Text("AlertAllowCookiesText", "Accept all"));
  auto settings = theme::QuietButton(column, "ConsentSettings", "", [this] {
    // Settings loads the neighbouring page through the web view itself, unlike the other two
    // buttons, which post commands.
    view.Load("file://" + (std::filesystem::path(folder) / "preference-center.html").string());
  });
  SetLabel(settings, Text("AlertMoreInfoText", "Settings"));
}

void LocalPageView::DrawPreferenceCenter() {
  auto column = Sheet();
  auto head = column.Row("Head", {.gap = theme::GAP, .align = ui::Align::Left, .stretch = false});
  theme::IconButton(head, "ConsentBack", theme::Icon::Back, [this] { Command("back"); });
  head.Literal("Title", Text("MainText", "Privacy settings"), theme::HeadingStyle()).Flex(1);
  column.Literal("Info", Text("MainInfoText", ""), theme::BodyStyle());
  auto list = theme::List(column, "Groups", 0);
  list.view.Flex(-1, 1);
  if (auto* groups = data.Find("groups"); groups && groups->Items()) {
    for (auto& g : *groups->Items()) {
      auto* id = g.Find("CustomGroupId");
      // A group without a text id is left out, because its switch could not name it in a command.
      if (!id || !id->GetString()) continue;
      std::string groupId = *id->GetString();
      auto* name = g.Find("GroupName");
      std::string label = name && name->GetString() ? *name->GetString() : groupId;
      auto* required = g.Find("required");
      auto* state = g.Find("uiControlState");
      // The state may be a number or a boolean: 1 and true mean on, while 0, other numbers and a
      // missing member mean off.
      bool on = state && (state->GetInt().value_or(0) == 1 || state->GetBool().value_or(false));
      auto card = list.content.Column("Group_" + groupId, {.gap = 8, .padding = ui::Padding::All(24)});
      card.Panel("Back", theme::palette::RAISED, theme::RoundedSprite()).Free().Fill();
      // A required group gets a caption instead of a switch, so it sends no command and has no
      // entry in groupSwitches.
      if (required && required->GetBool().value_or(false)) {
        card.Literal("Name", label, theme::BodyStyle());
        card.Literal("Always", Text("AlwaysActiveText", "Always active"), theme::CaptionStyle());
      } else {
        // The callback copies groupId because the loop variable is gone by the time of a tap.
        // Switching a group "C2" off sends "C2|false|true" as the arguments.
        auto toggle = theme::Toggle(card, "ConsentGroup_" + groupId, "", on, [this, groupId](bool value) {
          Command("updateconsentvalueforcategory", groupId + "|" + (value ? "true" : "false") + "|true");
        });
        if (auto text = toggle->Owner().Find("Label")) text->Get<ui::Text>()->SetText(label);
        // The whole row takes the tap; inside the clipped list it wears the card's colour.
        toggle->Owner().Get<ui::Image>()->SetColor(theme::palette::RAISED);
        // Remembered by id so that GroupsChanged can find the switch later.
        groupSwitches[groupId] = toggle;
      }
      if (auto* description = g.Find("GroupDescription"); description && description->GetString())
        card.Literal("Description", *description->GetString(), theme::CaptionStyle());
    }
  }
  auto confirm = theme::PrimaryButton(column, "ConsentConfirm", "", [this] { Command("confirmchoices"); });
  SetLabel(confirm, Text("ConfirmText", "Confirm my choices"));
  auto row = column.Row("All", {.gap = theme::GAP, .expand = true});
  row.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
  auto none = theme::QuietButton(row, "ConsentRejectAll", "", [this] { Command("rejectall"); });
  SetLabel(none, Text("RejectAllText", "Reject all"));
  auto all = theme::QuietButton(row, "ConsentAllowAll", "", [this] { Command("allowall"); });
  SetLabel(all, Text("AllowAllText", "Allow all"));
}

void LocalPageView::DrawOther() {
  auto column = Sheet();
  auto head = column.Row("Head", {.gap = theme::GAP, .align = ui::Align::Left, .stretch = false});
  theme::IconButton(head, "ConsentBack", theme::Icon::Back, [this] { Command("back"); });
  head.Literal("Title", Text("MainText", "Privacy settings"), theme::HeadingStyle());
}

// Uses fixed texts because there is no usable data to read them from. The close command still
// works, as its prefix and page name come from Open and not from the data file.
void LocalPageView::DrawUnavailable() {
  auto column = Sheet();
  column.Literal("Title", "Privacy settings", theme::HeadingStyle());
  column.Literal("Text", "This page could not be loaded. Close it and try again later.", theme::BodyStyle());
  theme::PrimaryButton(column, "ConsentClose", "", [this] { Command("close"); });
  if (auto label = page.Obj()->FindDeep("Label")) label->Get<ui::Text>()->SetText("Close");
}

void LocalPageView::GroupsChanged(const Json& groups) {
  if (!groups.Items()) return;
  for (auto& g : *groups.Items()) {
    auto* id = g.Find("CustomGroupId");
    auto* state = g.Find("uiControlState");
    if (!id || !id->GetString() || !state) continue;
    auto it = groupSwitches.find(*id->GetString());
    // Sets the switch without notifying; otherwise the toggle callback would post the game's own
    // update back to it as a new command. Groups that have no switch on this page are passed over.
    if (it != groupSwitches.end() && it->second)
      it->second->SetIsOnWithoutNotify(state->GetInt().value_or(0) == 1 || state->GetBool().value_or(false));
  }
}

void LocalPageView::SetTop(float fraction) {
  top = fraction;
  if (!page.Obj()) return;
  // The page spans from the bottom up to 1 - fraction: 0.25 puts its top at 0.75 of the height.
  // The lower limit of 0 keeps a fraction above 1 from turning the rectangle upside down, and zero
  // offsets make it fit the anchors exactly.
  page.Anchor(Vec2(0, 0), Vec2(1, std::max(0.f, 1 - fraction)));
  page.GetRect()->SetOffsets(Vec2(0), Vec2(0));
  // Switches the page and not the root, so SetVisible(true) does not bring back a page that was
  // moved off screen.
  page.Obj()->SetActive(fraction < 1);
}

void LocalPageView::SetVisible(bool visible) {
  if (root.Obj()) root.Obj()->SetActive(visible);
}

void LocalPageView::SetAlpha(float alpha) {
  auto obj = root.Obj();
  if (!obj) return;
  auto group = obj->Get<ui::CanvasGroup>();
  // The canvas group is added on first use and found again on later calls, so repeated fades share
  // one.
  if (!group) group = obj->Add<ui::CanvasGroup>();
  group->alpha = alpha;
}

}  // namespace dravik
