/*
 * Lays out the mentor page and its level rows, and hands the widgets that change to the fields the
 * logic fills later. Build makes the fixed part: the name bar above, and below it a scrolled
 * column with the profile card, the links and an empty holder for the rows. CreateBoostLevelBlock
 * makes one row in that holder each time the page sets up a mentor's levels, and the row's Init
 * and OnRefresh then give it content and state. Widgets that depend on the mentor or the player
 * start hidden or with placeholder text, so nothing wrong shows before the first data.
 */
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "garage/garage/garage_widgets.h"
#include "garage/mentors/mentor_info_page.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float PORTRAIT = 340;
// The columns inside a row are 220 - 40 = 180 high, which leaves the row's padding of 20 above and
// below. A change of that padding has to change the 40 as well.
constexpr float LEVEL_ROW_HEIGHT = 220;

// Returns the label without a text, so that the caller can set a fixed tag on it at once or keep
// it for a text that depends on the mentor.
Ref<TextLocalized> Localized(ui::Node parent, std::string name, TextStyle style, float height,
                             HAlign align = HAlign::Left) {
  auto label = garage::LocalizedText(parent, std::move(name), std::move(style));
  label->TextComponent()->SetAlign(align);
  ui::Node(label->OwnerRef()).Size(-1, height);
  return label;
}

}  // namespace

void MentorInfoPage::Build(ui::Node content) {
  content.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto page = content.Column("Page", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 24)});
  page.Free().Anchor({0, 0}, {1, 1});
  // The page fills the content except for a strip of HEADER_SPACE at the top, which stays free for
  // the header.
  page.GetRect()->SetOffsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  page.With<ui::WidthLimit>()->maxWidth = 1080;

  auto top = page.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 110);
  nameText = garage::LocalizedText(top, "Name", theme::Sized(HeadingStyle(), 64, palette::TEXT));
  // A long name shrinks from 64 down to 36 to fit the width that the close button leaves.
  nameText->TextComponent()->SetAutoSize(true, 36, 64);
  ui::Node(nameText->OwnerRef()).Flex(1).Size(-1, 110);
  IconButton(top, "Close", Icon::Close, Bind(&MentorInfoPage::OnClick_Close)).Size(110, 110);

  // Everything below the name scrolls: the profile, the links and the level rows.
  auto listNode = page.Child("Body").Flex(-1, 1);
  listNode.With<ui::RectMask>();
  // Invisible, but unlike the portrait it is not taken out of raycasts, so a drag that starts
  // between the cards still has something to land on.
  listNode.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  scrollRect = listNode.With<ui::ScrollView>();
  scrollRect->movementType = ui::MovementType::Elastic;
  auto column = ScrollColumn(listNode, scrollRect, {.gap = GAP, .padding = ui::Padding::Sides(0, 8), .stretch = true});
  // The scroll to the next level takes its content height from this object, so it has to be the
  // whole scrolled column and not the visible body around it.
  background = column.Obj();

  // The portrait with its lock and level, the tokens beside it.
  auto profile = Card(column, "Profile", palette::PANEL);
  // The extra 56 is the row's padding of 28 above and below the portrait: 340 + 56 = 396.
  profile.Size(-1, PORTRAIT + 56);
  auto profileRow = profile.Row("Row", {.gap = 36, .padding = ui::Padding::All(28), .align = ui::Align::Left,
                                        .stretch = false});
  profileRow.Free().Fill();
  auto portraitFrame = profileRow.Panel("PortraitFrame", palette::SUNKEN, RoundedSprite(RADIUS));
  portraitFrame.Size(PORTRAIT, PORTRAIT);
  auto portrait = portraitFrame.Panel("Portrait", Color::White());
  portrait.Free().Fill(8);
  mentorImage = portrait.Obj()->Get<ui::Image>();
  mentorImage->SetPreserveAspect(true);
  mentorImage->SetRaycastTarget(false);
  // Stays off until a picture arrives; an enabled image without one would be a plain white square.
  mentorImage->SetEnabled(false);
  auto lock = portraitFrame.Panel("Lock", palette::DIMMER.WithAlpha(0.6f), RoundedSprite(40));
  lock.Free().Anchor(ui::Align::Center).Size(150, 150);
  IconLabel(lock, "Icon", Icon::Lock, 96, palette::MUTED).Free().Fill();
  lockImage = lock.Obj();
  auto level = portraitFrame.Panel("Level", Colors::mentor_level_unlocked, RoundedSprite(40));
  // Pinned by its own top left corner, moved 12 out to the left and 12 up, so 80 of its 92 units
  // lie over the frame and the rest stands out.
  level.Free().Anchor({0, 1}, {0, 1}).Pivot(0, 1).At(-12, 12).Size(92, 92);
  auto levelNumber = level.Literal("Number", "0", theme::Sized(HeadingStyle(), 56, palette::TEXT));
  levelNumber->SetAlign(HAlign::Center);
  levelNumber.Free().Fill();
  levelHolder = level.Obj();
  levelText = levelNumber;

  auto details = profileRow.Column("Details", {.gap = 14, .align = ui::Align::Left}).Flex(1);
  details.Size(-1, PORTRAIT);
  Localized(details, "TokensLabel", theme::Sized(CaptionStyle(), 34, palette::MUTED), 48)->SetTag("PROFILE_MENTORS_TOKENS");
  auto numbers = details.Row("Numbers", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  numbers.Size(-1, 80);
  // Aligned right, with the limit after it aligned left, so that the two texts meet at the small
  // gap and read as one figure such as 7/10.
  auto count = numbers.Literal("Count", "0", theme::Sized(HeadingStyle(), 72, palette::TEXT));
  count->SetAlign(HAlign::Right);
  count.Size(120, 80);
  tokenCountText = count;
  auto limit = numbers.Literal("Limit", "/0", theme::Sized(ButtonStyle(), 44, palette::MUTED));
  limit->SetAlign(HAlign::Left);
  limit.Size(200, 80);
  tokenLimitText = limit;
  // Takes turns with the count and the limit: OnRefresh shows this text for a maxed mentor and
  // those two otherwise.
  tokenMaximum = Localized(details, "Maximum", theme::Sized(HeadingStyle(), 48, Colors::yellow), 64);
  tokenMaximum->SetTag("PROFILE_MENTORS_MAXED");
  tokenMaximum->SetTextEnabled(false);
  slider = garage::ProgressBar(details, "Bar", 30, Colors::mentor);
  levelUpAvailableText = Localized(details, "LevelUpAvailable", theme::Sized(ButtonStyle(), 36, palette::GOOD), 56);
  levelUpAvailableText->SetTag("PROFILE_MENTORS_LEVEL_UP_AVAILABLE");
  levelUpAvailableText->TextComponent()->SetAutoSize(true, 22, 36);
  levelUpAvailableText->SetTextEnabled(false);

  // The links: a caption and the buttons of the kinds the mentor has.
  auto follow = column.Column("Follow", {.gap = 12});
  followText = Localized(follow, "FollowText", theme::Sized(ButtonStyle(), 36, palette::TEXT), 52);
  auto links = follow.Row("Links", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  links.Size(-1, 110);
  // The type stored with each button is what SetSocialButtons uses to look up its link and decide
  // whether it shows. A further kind of media needs a case in Link, a click method and a call
  // here. Capturing by reference is enough, as the lambda is used only within Build.
  auto link = [&](const char* name, const char* key, SocialButton::Type type, void (MentorInfoPage::*click)()) {
    Ref<ui::Button> button = QuietButton(links, name, key, Bind(click)).Size(220, 110);
    socialButtons.push_back({type, button});
  };
  link("Twitter", "MENTOR_SOCIAL_TWITTER", SocialButton::Type::Twitter, &MentorInfoPage::OnClick_OpenLinkTwitter);
  link("Facebook", "MENTOR_SOCIAL_FACEBOOK", SocialButton::Type::Facebook, &MentorInfoPage::OnClick_OpenLinkFacebook);
  link("Instagram", "MENTOR_SOCIAL_INSTAGRAM", SocialButton::Type::Instagram,
       &MentorInfoPage::OnClick_OpenLinkInstagram);
  link("Youtube", "MENTOR_SOCIAL_YOUTUBE", SocialButton::Type::Youtube, &MentorInfoPage::OnClick_OpenLinkYoutube);
  // SetSocialButtons switches this column through the parent of followText, so the caption has to
  // remain its direct child.
  follow.Obj()->SetActive(false);  // until a mentor with links is shown

  Localized(column, "LevelsTitle", theme::Sized(HeadingStyle(), 48, palette::TEXT), 72)->SetTag("PROFILE_MENTORS_LEVELS");
  // Has to remain the last child of the column: NextLevelScrollPosition counts the rows from the
  // content's height less the holder's, and anything added below would shift every target.
  auto holder = column.Column("Levels", {.gap = 18});
  boostLevelBlockHolder = holder.Obj();
}

// The index only names the node here. The row is not usable until Init has given it its level and
// mentor.
Ref<BoostLevelBlock> MentorInfoPage::CreateBoostLevelBlock(ui::Node holder, int32_t index) {
  auto node = holder.Child("Level" + std::to_string(index));
  node.Size(-1, LEVEL_ROW_HEIGHT);
  auto row = node.With<BoostLevelBlock>();
  // The state's colour rings the row.
  auto ring = node.Panel("Background", Colors::mentor_level_locked, RoundedSprite(RADIUS));
  ring.Free().Fill();
  ring.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  row->background = ring.Obj()->Get<ui::Image>();
  // Inset by 6 on each side, so the state's colour remains visible only as a rim of that width.
  auto inside = node.Panel("Inside", palette::PANEL, RoundedSprite(RADIUS - 4));
  inside.Free().Fill(6);
  inside.Obj()->Get<ui::Image>()->SetRaycastTarget(false);

  auto line = node.Row("Row", {.gap = 20, .padding = ui::Padding::Sides(28, 20), .align = ui::Align::Left,
                               .stretch = false});
  line.Free().Fill();
  auto number = line.Panel("Number", palette::RAISED, RoundedSprite(44));
  number.Size(88, 88);
  row->levelBackground = number.Obj()->Get<ui::Image>();
  auto numberText = number.Literal("Text", "", theme::Sized(HeadingStyle(), 48, palette::TEXT));
  numberText->SetAlign(HAlign::Center);
  numberText.Free().Fill();
  row->levelNumberText = numberText;
  // The level's icon shows once one is found for it; without, the row closes up.
  auto icon = line.Panel("Icon", Color::White());
  icon.Size(96, 96);
  row->iconImage = icon.Obj()->Get<ui::Image>();
  row->iconImage->SetPreserveAspect(true);
  row->iconImage->SetRaycastTarget(false);
  icon.Obj()->SetActive(false);

  auto texts = line.Column("Texts", {.gap = 6, .align = ui::Align::Left}).Flex(1);
  texts.Size(-1, LEVEL_ROW_HEIGHT - 40);
  auto amount = texts.Row("Amount", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  amount.Size(-1, 64);
  row->amountParent = amount.Obj();
  // Called from Init, after the row has emptied amountParent. It captures nothing, so it can be
  // kept in the row after this method has returned.
  row->amountBlockPrefab = [](ui::Node parent) {
    auto boost = parent.Row("Boost", {.gap = 12, .align = ui::Align::Left, .stretch = false}).Flex(1);
    boost.Size(-1, 64);
    auto block = boost.With<BoostAmountBlock>();
    auto value = boost.Literal("Amount", "", theme::Sized(HeadingStyle(), 48, Colors::mentor));
    value->SetAlign(HAlign::Left);
    value.Size(110, 64);
    block->amountLabel = value;
    block->titleLabel = garage::LocalizedText(boost, "Title", theme::Sized(ButtonStyle(), 36, palette::TEXT));
    block->titleLabel->TextComponent()->SetAlign(HAlign::Left);
    block->titleLabel->TextComponent()->SetAutoSize(true, 22, 36);
    ui::Node(block->titleLabel->OwnerRef()).Flex(1).Size(-1, 64);
    return block;
  };
  row->descriptionText = Localized(texts, "Description", theme::Sized(CaptionStyle(), 30, palette::MUTED), 96);
  row->descriptionText->TextComponent()->SetAutoSize(true, 20, 30);

  // The level-up: the price over the button; a lock in its place for levels further away.
  auto buy = line.Column("Buy", {.gap = 10, .align = ui::Align::Center, .stretch = true});
  // The width is fixed even for an unlocked row, which shows neither lock nor button, so the texts
  // of all rows end at the same place.
  buy.Size(250, LEVEL_ROW_HEIGHT - 40);
  auto action = buy.Child("Action");
  action.Size(250, LEVEL_ROW_HEIGHT - 40);
  auto lock = action.Child("Lock");
  lock.Free().Fill();
  IconLabel(lock, "Icon", Icon::Lock, 72, palette::MUTED).Free().Fill();
  row->lockImage = lock.Obj();
  // Fills the same area as the lock; SetState hides both and then shows at most one. The price of
  // 56, the gap of 10 and the button of 94 take 160 of the 180 units.
  auto levelUp = action.Column("LevelUp", {.gap = 10, .stretch = true});
  levelUp.Free().Fill();
  auto price = levelUp.Panel("Price", palette::SUNKEN, RoundedSprite(24));
  price.Size(-1, 56);
  // Init remembers the colour this panel has now and SetLevelUp puts it back when the tokens
  // suffice, so it must be built in its normal colour.
  row->levelUpBG = price.Obj()->Get<ui::Image>();
  auto priceRow = price.Row("Row", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  priceRow.Free().Fill();
  IconLabel(priceRow, "Coin", Icon::Coin, 38, Color::Rgb(0xffd54a)).Size(44, 44);
  auto cost = priceRow.Literal("Cost", "", theme::Sized(ButtonStyle(), 36, palette::TEXT));
  cost.Size(150, 52);
  row->upgradeCostText = cost;
  // The qualified Bind takes the row as receiver, so a tap reaches this row and not the page whose
  // method this is.
  row->button = SpinnerButton::Create(levelUp, "LevelUpButton", dravik::Bind(row.Get(), &BoostLevelBlock::OnClick_LevelUp));
  ui::Node(row->button->OwnerRef()).Size(250, 94).MinSize(250, 94);
  row->button->SetTitle(std::nullopt, "PROFILE_MENTORS_BUY", {});
  // The button, the price and the lock all start hidden, because the row does not know the
  // player's level before its first refresh; SetState then switches each of them on its own.
  row->button->Owner().SetActive(false);
  price.Obj()->SetActive(false);
  row->lockImage->SetActive(false);
  return row;
}

}  // namespace dravik
