/*
 * Builds the header's object tree and connects it to MenuHeader. Create lays out one row: back
 * button, profile, a stretching spacer, the counters and the settings button. Group and Counter
 * pass out the canvas groups that SetState later shows or hides, and Decorate gives a button its
 * id. The tree is switched on once it is complete, and then goes to the page manager if there is
 * one.
 */
#include "engine/ui/theme.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_manager.h"
#include "frontend/ui/sort_layers.h"
#include "frontend/widgets/counters/hoover_resource_target.h"
#include "frontend/widgets/header/menu_header.h"
#include "frontend/widgets/markers/attention_marker_item.h"

namespace dravik {
namespace {
constexpr float HEIGHT = theme::HEADER_HEIGHT;
constexpr float ICON = 104;
constexpr float PILL_HEIGHT = 84;

// Writes the new canvas group through the reference, so the caller can name the header field that
// is to hold it.
ui::Node Group(ui::Node parent, std::string name, Ref<ui::CanvasGroup>& group) {
  auto node = parent.Child(std::move(name));
  group = node.With<ui::CanvasGroup>();
  return node;
}

Ref<UIButtonData> Decorate(Ref<ui::Button> button, std::string id) {
  auto data = button->Owner().Add<UIButtonData>();
  // The id is in place before Initialize runs.
  data->buttonId = std::move(id);
  data->Initialize();
  return data;
}

// A sunken pill with the resource's icon, its counter, and the spot its flying icons land on. The
// strip behind lets the menu's scene through a little, which alone sets the pill apart by day; at
// night the strip is as dark as the pill, so a rim outlines it whatever the hour.
Ref<CurrencyView> Counter(ui::Node row, std::string name, ResourceType type, theme::Icon icon, Color color,
                          Ref<ui::CanvasGroup>& group) {
  using namespace theme::palette;
  // The outer panel is the rim's colour and the inner one is inset by 3. Its radius shrinks by the
  // same amount, from 42 to 39, so the rim keeps an even width round the ends.
  constexpr float RIM = 3;
  auto pill = row.Panel(std::move(name), LINE, theme::RoundedSprite(PILL_HEIGHT / 2));
  group = pill.With<ui::CanvasGroup>();
  pill.Size(-1, PILL_HEIGHT);
  auto inside = pill.Panel("Inside", SUNKEN, theme::RoundedSprite(PILL_HEIGHT / 2 - RIM));
  // Free keeps this background out of the horizontal layout added to the pill below, which places
  // the icon and the number.
  inside.Free().Fill(RIM);
  inside.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto line = pill.With<ui::HorizontalLayout>();
  line->padding = ui::Padding::Sides(16, 0);
  line->spacing = 10;
  line->childAlignment = ui::Align::Left;
  line->expandHeight = false;
  auto glyph = theme::IconLabel(pill, "Icon", icon, 48, color);
  glyph->SetRaycastTarget(false);
  auto target = glyph->Owner().Add<HooverResourceTarget>();
  target->resourceType = EnumText(type);
  // The question marks stand until a count is written, and the minimum width keeps the pill from
  // shrinking around a short number.
  auto number = pill.Literal("Count", "??", theme::ButtonStyle()).MinSize(72, -1);
  number->SetRaycastTarget(false);
  auto view = pill.With<CurrencyView>();
  // The view gets its text before it is told which resource to show.
  view->text = number;
  view->SetInventoryID(type);
  return view;
}
}  // namespace

Ref<MenuHeader> MenuHeader::Create(std::string name) {
  using namespace theme::palette;
  auto root = ui::Node::Root(std::move(name), GetSortOrder(SortId::MenuHeader));
  // Kept inactive while it is built, so the groups that SetState works on and the texts that the
  // refresh callbacks fill are in place before the header goes live.
  root.Obj()->SetActive(false);
  auto header = root.With<MenuHeader>();
  auto strip = Group(root, "Strip", header->rootCanvas);
  strip.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(-1, HEIGHT);
  // The anchors already span the parent's width, so a width delta of 0 means full width; only the
  // height is a real size.
  strip.GetRect()->SetSizeDelta({0, HEIGHT});
  strip.Panel("Shade", Color::Rgb(0x0d1219, 0.92f)).Fill();
  strip.Panel("Edge", LINE).Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(-1, 4).GetRect()->SetSizeDelta({0, 4});
  auto row = strip.Row("Row", {.gap = 14, .padding = ui::Padding::Sides(24, 20), .align = ui::Align::Left,
                               .stretch = false});
  row.Fill();

  auto back = Group(row, "BackGroup", header->backCanvas);
  back.Size(theme::BUTTON_HEIGHT, theme::BUTTON_HEIGHT);
  auto backButton =
      theme::IconButton(back, "HeaderBack", theme::Icon::Back, header->Bind(&MenuHeader::OnClick_BackButton)).Fill();
  Decorate(backButton, "HEADER_BACK");

  // The player's icon and name, with the team beneath; a tap opens the profile.
  auto profile = Group(row, "ProfileGroup", header->profileCanvas);
  profile.Size(300, ICON);
  // The group's own clear picture takes the touch, so the group is the control a finger finds.
  profile.With<ui::Image>()->SetColor(Color::Clear());
  auto profileButton = profile.With<ui::Button>();
  // The button's own picture is clear, so a press shows as a slight shrink instead of a colour
  // change.
  profileButton->useColors = false;
  profileButton->pressScale = 0.97f;
  *profileButton->onClick += header->Bind(&MenuHeader::OnClick_OpenProfilePage);
  auto profileData = Decorate(profileButton, "HEADER_PROFILE");
  profileData->lockTooltipTag = "MENU_HEADER_PROFILE_LOCKED";
  auto frame = profile.Panel("IconFrame", RAISED, theme::RoundedSprite(ICON / 2));
  frame.Free().Anchor({0, 0.5f}, {0, 0.5f}).Pivot(0, 0.5f).Size(ICON, ICON);
  theme::IconLabel(frame, "Placeholder", theme::Icon::Car, 60, MUTED)->SetRaycastTarget(false);
  auto icon = frame.Child("Icon");
  icon.Fill(6);
  header->playerIconWidget = icon.With<PlayerIconWidget>();
  header->playerIconWidget->image = icon.With<ui::Image>();
  // Starts fully transparent, which leaves the car placeholder beneath it visible.
  header->playerIconWidget->image->SetColor(Color::White().WithAlpha(0));
  header->playerIconWidget->image->SetRaycastTarget(false);
  // News behind the profile: the profile itself once opened, new clothing, a licence step to claim.
  AttentionMarkerItem::Create(frame, {{AttentionCategory::Feature, std::string(json::EnumToString(FeatureFlag::Profile))},
                                      {AttentionCategory::Clothing, {}},
                                      {AttentionCategory::License, {}}});
  auto names = profile.Column("Names", {.gap = 4, .align = ui::Align::Left});
  names.Free().Anchor({0, 0}, {1, 1});
  // The names start 18 to the right of the icon, at 104 + 18 = 122, which leaves 178 of the
  // group's 300 for the text.
  names.Offsets({ICON + 18, 0}, {0, 0});
  auto playerName = names.Literal("PlayerName", "", theme::ButtonStyle());
  playerName->SetRaycastTarget(false);
  playerName->SetAlign(HAlign::Left);
  header->textPlayerName = playerName->Owner().Add<TextLocalized>();
  auto teamRow = names.Row("Team", {.gap = 10, .align = ui::Align::Left, .stretch = false});
  teamRow.Size(-1, 48);
  auto emblem = teamRow.Child("Emblem");
  emblem.Size(44, 44);
  header->teamIconWidget = emblem.With<TeamIconWidget>();
  auto emblemBack = emblem.Panel("Background", ACCENT, theme::RoundedSprite(10));
  emblemBack.Fill();
  header->teamIconWidget->background = emblemBack.Obj()->Get<ui::Image>();
  auto emblemIcon = emblem.Child("Icon");
  emblemIcon.Fill(4);
  header->teamIconWidget->icon = emblemIcon.With<ui::Image>();
  for (auto& i : {header->teamIconWidget->background, header->teamIconWidget->icon}) i->SetRaycastTarget(false);
  // Hidden until a team is known: OnTeamTrackWrapperRefreshed switches this object on through the
  // widget's owner, and off again for a player without a team.
  emblem.Active(false);
  auto teamName = teamRow.Literal("TeamName", "", theme::CaptionStyle());
  teamName->SetRaycastTarget(false);
  header->textTeamName = teamName->Owner().Add<TextLocalized>();

  auto spacer = row.Child("Spacer");
  // Takes the spare width, which pushes the counters and the settings button to the right edge.
  spacer.Flex(1);

  // These two groups show and hide together, so they end up in currencyCanvases. Reputation writes
  // to repCanvas instead, because only CurrencyProfileRep shows it.
  Ref<ui::CanvasGroup> soft, hard;
  header->counters.push_back(
      Counter(row, "SoftCurrency", ResourceType::SoftCurrency, theme::Icon::Coin, Color::Rgb(0xffc83d), soft));
  header->counters.push_back(
      Counter(row, "HardCurrency", ResourceType::HardCurrency, theme::Icon::Gem, Color::Rgb(0x5ad1ff), hard));
  header->counters.push_back(Counter(row, "Reputation", ResourceType::Reputation, theme::Icon::Star,
                                     Color::Rgb(0xffe27a), header->repCanvas));
  header->currencyCanvases = {soft, hard};

  // Gains without a counter of their own (blueprints, import parts, garage tokens, league and season
  // points) land in the middle of the strip and shrink away there.
  auto gains = strip.Child("GainSpot");
  gains.Free().Anchor(ui::Align::Center).Size(ICON, ICON);
  auto gainSpot = gains.With<HooverResourceTarget>();
  gainSpot->resourceType = EnumText(ResourceType::Undefined);
  gainSpot->scaleToZero = true;
  header->gainSpot = gainSpot;

  // Belongs to no group of its own, so it stays in each state that shows the strip; None hides it
  // along with the root.
  auto settings = theme::IconButton(row, "HeaderSettings", theme::Icon::Settings,
                                    header->Bind(&MenuHeader::OnClick_OpenSettingsMenu));
  Decorate(settings, "HEADER_SETTINGS");

  root.Obj()->SetActive(true);
  // Registered last, when the header is complete and active, so a state set by the page stack
  // finds its groups wired.
  if (auto pages = PageManager::Instance()) pages->SetHeader(Ref<IMenuHeader>(header.Get()));
  return header;
}

}  // namespace dravik
