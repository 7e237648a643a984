/*
 * Lays out the settings overlay and the privacy overlay as themed widget trees. Small helpers add
 * a row or button and return its control, and SettingsPage::Build keeps in members those that
 * later code has to reach. Nothing here reads a stored setting: switches start off, and lists
 * start without options. Both Build methods localise their whole content as the last step, once
 * all the nodes exist.
 */
#include "engine/ui/theme.h"
#include "frontend/pages/idrun/idrun_button.h"
#include "frontend/pages/settings/settings_page.h"
#include "frontend/popups/popup_layout.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {
constexpr float LIST_HEIGHT = 1180;
// Shared by the choice fields, so that they line up below each other.
constexpr float CHOICE_WIDTH = 400;

// A row of the list: the caption on the left, taking the spare width.
ui::Node SettingRow(ui::Node list, std::string name, std::string_view captionKey) {
  auto row = theme::ListRow(list, std::move(name));
  popup_layout::Localized(theme::Body(row, "Caption", captionKey).Flex(1))->SetTag(std::string(captionKey));
  return row;
}

Ref<ToggleWidget> SwitchRow(ui::Node list, std::string name, std::string_view captionKey) {
  // The row takes the name with a suffix and the control the bare one: "Sound" gives "SoundRow"
  // holding "Sound". The suffixed copy has to be made before the next line moves the name away.
  auto row = SettingRow(list, name + "Row", captionKey);
  return ToggleWidget::Create(row, std::move(name), false);
}

// A drop-down in the theme: a sunken rounded field with the choice and a small arrow.
Ref<ui::Dropdown> ChoiceRow(ui::Node list, std::string name, std::string_view captionKey) {
  using namespace theme::palette;
  auto row = SettingRow(list, name + "Row", captionKey);
  auto field = row.Panel(std::move(name), SUNKEN, theme::RoundedSprite(20));
  field.Size(CHOICE_WIDTH, 100);
  auto dropdown = field.With<ui::Dropdown>();
  dropdown->colors = {SUNKEN, Lerp(SUNKEN, LINE, 0.4f), LINE, SUNKEN.WithAlpha(0.5f)};
  // The choice stays on one line and shrinks from the theme's size down to 20 when a translation
  // is long, since the field's width is fixed.
  auto style = theme::BodyStyle();
  style.verticalAlign = VAlign::Middle;
  style.wrap = false;
  style.autoSize = true;
  style.minSize = 20;
  style.maxSize = style.size;
  // The right inset keeps the choice clear of the arrow: in a field 400 wide the caption ends at
  // 312, while the arrow, 56 wide and 16 from the edge, covers 328 to 384.
  auto caption = field.Literal("Choice", "", style).Fill(0).Offsets({28, 8}, {-88, -8});
  field.Literal("Arrow", "\xE2\x96\xBE", theme::BodyStyle()).Free().Anchor(ui::Align::Right).Size(56, 80).At(-16, 0);
  dropdown->caption = caption;
  // The builder captures nothing, so it stays valid whatever happens to the page or to this
  // function's locals.
  dropdown->itemBuilder = [](Ref<Object> panel, int, const std::string& option, bool chosen) {
    auto item = ui::Node(panel).Panel("Item", chosen ? LINE : RAISED, theme::RoundedSprite(16));
    auto s = theme::BodyStyle();
    s.align = HAlign::Center;
    s.verticalAlign = VAlign::Middle;
    s.wrap = false;
    s.autoSize = true;
    s.minSize = 20;
    s.maxSize = s.size;
    // The language code is read when the item is built, not when the page is, so an item built
    // after a language change carries the new code.
    s.language = std::string(LocalizationHelper::ActiveLanguageCode());
    if (chosen) {
      // The current choice wears the accent.
      s.color = ACCENT;
      s.weight = FontWeight::Bold;
      auto bar = item.Panel("Accent", ACCENT, theme::RoundedSprite(4));
      // Free takes the bar out of the item's layout, so marking the choice doesn't shift its
      // label.
      bar.Free().Anchor(ui::Align::Left).Size(8, 56).At(16, 0);
    }
    item.Literal("Label", option, s).Fill(12);
    return item.Obj();
  };
  return dropdown;
}

// A quiet button with a localised label, sharing its row.
Ref<ui::Button> LinkButton(ui::Node row, std::string name, std::string_view key, Callback<> onClick) {
  return theme::QuietButton(row, std::move(name), key, std::move(onClick)).Flex(1);
}
// The account button shows whether and as whom the player is signed in to the identity service.
Ref<IdrunButton> IdentityButton(const ui::Placed<ui::Button>& node) {
  const Ref<ui::Button>& button = node.Target();
  auto style = theme::ButtonStyle();
  style.color = theme::palette::MUTED;
  auto name = node.Literal("UserName", "", style).Fill(16);
  auto idrun = node.With<IdrunButton>();
  // One button holds two alternative contents: its own "Label" for the signed-out state and the
  // "UserName" text for the signed-in one. The label is looked up by name, so this depends on the
  // button having a child called "Label". Refresh comes after the three references are set, so
  // that the first display already uses them.
  idrun->layoutLogin = button->Owner().Find("Label");
  idrun->layoutLogout = name->OwnerRef();
  idrun->idrunUserName = name;
  idrun->Refresh();
  return idrun;
}
}  // namespace

// The order of the calls is the order of the rows on screen. The lists get their change handlers
// here, but the switches don't.
void SettingsPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "MENU_SETTINGS_TITLE");
  auto list = theme::List(card, "List", LIST_HEIGHT);
  auto rows = list.content;
  sounds = SwitchRow(rows, "Sound", "MENU_SETTINGS_SOUND");
  music = SwitchRow(rows, "Music", "MENU_SETTINGS_MUSIC");
  notifications = SwitchRow(rows, "Notifications", "MENU_SETTINGS_NOTIFICATIONS");
  invertDrift = SwitchRow(rows, "InvertDrift", "MENU_SETTINGS_INVERT_DRIFT");
  landscapeRacing = SwitchRow(rows, "Landscape", "MENU_SETTINGS_LANDSCAPE");
  dropdownGfx = ChoiceRow(rows, "Quality", "MENU_SETTINGS_GRAPHICS");
  dropdownPerformance = ChoiceRow(rows, "Performance", "MENU_SETTINGS_FRAMERATE");
  dropdownLanguage = ChoiceRow(rows, "Language", "MENU_SETTINGS_LANGUAGE");
  // The handlers are attached while the lists are still empty, so a later change of value that a
  // list reports reaches them, whether the player or code caused it.
  dropdownGfx->onValueChanged += Bind([this](int v) { OnToggle_ChangeQualityLevel(v); });
  dropdownPerformance->onValueChanged += Bind([this](int v) { OnToggle_ChangePerformance(v); });
  dropdownLanguage->onValueChanged += Bind([this](int v) { OnToggle_ChangeLanguage(v); });

  auto account = rows.Row("AccountRow", {.gap = theme::GAP, .expand = true});
  auto accountButton = LinkButton(account, "Account", "MENU_SETTINGS_ACCOUNT_SIGN_IN", Bind(&SettingsPage::OnClick_OpenIdrun));
  // The localised text sits on the same "Label" object that IdentityButton hands to IdrunButton,
  // so both act on one label.
  loginButtonText = popup_layout::Localized(accountButton->Owner().Find("Label"));
  IdentityButton(accountButton);
  LinkButton(account, "HowToPlay", "MENU_SETTINGS_HOW_TO_PLAY", Bind(&SettingsPage::OnClick_OpenHowToPlay));
  auto more = rows.Row("MoreRow", {.gap = theme::GAP, .expand = true});
  LinkButton(more, "Privacy", "SETTINGS_PRIVACY", Bind(&SettingsPage::OnClick_OpenPrivacySettings));
  // The object is kept rather than the button component, so that the whole entry can be shown or
  // hidden.
  supportButton = LinkButton(more, "Support", "MENU_SETTINGS_SUPPORT", Bind(&SettingsPage::OnClick_ContactSupport))
                      ->OwnerRef();

  // These two lines are literals without a localisation key and stay blank until other code writes
  // to them.
  buildInfoText = rows.Literal("BuildInfo", "", theme::CaptionStyle());
  debug_DevInfo = rows.Literal("DevInfo", "", theme::CaptionStyle());
  // Close belongs to the card, not to the list's content, so it stays in place when the rows
  // scroll.
  theme::PrimaryButton(card, "Close", "GENERAL_CLOSE", Bind(&SettingsPage::OnClick_Close));
  LocalizeKeyedTexts(content.Obj());
}

// No control is kept in a member, because the texts are fixed and the buttons only call their
// handlers.
void PrivacySettingsPage::Build(ui::Node content) {
  auto card = theme::Dialog(content, "SETTINGS_PRIVACY");
  popup_layout::Localized(theme::Body(card, "Text", "SETTINGS_PRIVACY_TEXT"))->SetTag("SETTINGS_PRIVACY_TEXT");
  theme::QuietButton(card, "Advanced", "SETTINGS_PRIVACY_ADVANCED", Bind(&PrivacySettingsPage::OnClick_AdvancedSettings));
  theme::QuietButton(card, "DeleteData", "SETTINGS_PRIVACY_DELETE_DATA", Bind(&PrivacySettingsPage::OnClick_DeleteData));
  theme::PrimaryButton(card, "Close", "GENERAL_CLOSE", Bind(&PrivacySettingsPage::OnClick_Close));
  LocalizeKeyedTexts(content.Obj());
}

}  // namespace dravik
