/*
 * Builds the node trees of the four tile templates and stores the parts in the tile component,
 * whose Initialize later fills, shows or hides them. Each builder starts with Frame, which makes
 * the root and its card, adds its content in a column or row, and ends with Overlays for what lies
 * on top. The daily deal is the exception in form: it takes a finished plain tile and rearranges
 * it. Register ties the builders to their template ids.
 */
#include "engine/ui/theme.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "frontend/widgets/loading_spinner.h"
#include "shop/tiles/shop_item.h"
#include "shop/tiles/shop_tiles.h"

namespace dravik::shop_tiles {
namespace {

using namespace theme;

// Starts with empty text, which the tile sets through the returned TextLocalized. The ui::Text
// sits on the same object, and callers reach it through Owner() for auto-sizing or colour.
Ref<TextLocalized> Label(ui::Node parent, std::string name, const TextStyle& style, float height) {
  Ref<ui::Text> text = parent.Literal(std::move(name), "", style).Size(-1, height);
  return text->Owner().Add<TextLocalized>();
}

// For pictures and backdrops, which should not take a tap meant for a button. Gives null when the
// node has no image.
Ref<ui::Image> NoTouch(ui::Node node) {
  auto image = node.Obj()->Get<ui::Image>();
  if (image) image->SetRaycastTarget(false);
  return image;
}

// The picture of the offer over a soft disc of its colour.
void Art(ui::Node parent, UIShopItem& tile, float size) {
  auto art = parent.Child("Art");
  art.Size(size, size);
  // A corner radius of half the size makes the square a disc: 95 for a size of 190. The disc is
  // inset by 11.4 and the picture by 22.8, so a rim of the offer's colour stays visible around the
  // picture.
  tile.bgImage = NoTouch(art.Panel("Glow", palette::RAISED, RoundedSprite(size / 2)));
  ui::Node(tile.bgImage->OwnerRef()).Free().Fill(size * 0.06f);
  auto picture = art.Child("Picture");
  picture.Free().Fill(size * 0.12f);
  auto image = picture.With<ui::Image>();
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  // On the picture's own node, beside its image, so the fade the daily deal puts on this object
  // leaves the disc alone.
  tile.itemImage = picture.With<StreamedIcon>();
}

// The buy button and the badges it carries: a price with its currency, an advert, free, collected.
void BuyButton(ui::Node parent, UIShopItem& tile, float width, float height) {
  // OnClick_BuyItem is virtual, so the same button serves every tile class that uses this helper.
  auto button = PrimaryButton(parent, "Buy", "", tile.Bind([t = &tile] { t->OnClick_BuyItem(); }));
  button.Size(width, height).MinSize(width, height).Flex(0);
  if (auto label = button.Obj()->Find("Label")) label->Get<ui::Text>()->SetText("");  // the badges say it
  tile.buyButton = button;
  // The price, advert and free badges share one centred row; SetupPrice shows at most one of them,
  // by the kind of price.
  auto badges = button.Row("Badges", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  badges.Free().Fill(8);
  auto price = badges.Row("Price", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  tile.rootPriceBadge = price.Obj();
  tile.currencyIcon = NoTouch(price.Panel("Currency", Color::White()).Size(56, 56));
  tile.currencyIcon->SetPreserveAspect(true);
  tile.priceLabel = Label(price, "Amount", Sized(ButtonStyle(), 44), 60);
  auto ad = badges.Row("Advert", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  tile.rootAdBadge = ad.Obj();
  IconLabel(ad, "Icon", Icon::Play, 44).Size(48, 56);
  ad.Text("Text", "SHOP_WATCH_AD", Sized(ButtonStyle(), 40)).Size(-1, 56);
  auto free = badges.Row("Free", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  tile.rootFreeBadge = free.Obj();
  IconLabel(free, "Icon", Icon::Gift, 44).Size(48, 56);
  free.Text("Text", "SHOP_FREE", Sized(ButtonStyle(), 40)).Size(-1, 56);
  // Fills the button over the badges; UIShopItem::Initialize switches it off.
  auto spinner = LoadingSpinner(button, "Spinner", 18);
  spinner.Free().Fill();
  tile.loadingSpinner = spinner.Obj();
}

// Stands in for the buy button once a deal is collected, so callers give both the same width and
// height. It starts hidden.
void CollectedBadge(ui::Node parent, UIShopItem& tile, float width, float height) {
  auto badge = parent.Row("Collected", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  badge.Size(width, height);
  badge.Panel("Back", palette::SUNKEN, RoundedSprite()).Free().Fill();
  IconLabel(badge, "Icon", Icon::Check, 44, palette::GOOD).Size(48, 56);
  badge.Text("Text", "SHOP_COLLECTED", Sized(ButtonStyle(), 38, palette::GOOD)).Size(-1, 56);
  tile.rootCollectedBadge = badge.Obj();
  badge.Active(false);
}

// What every tile has around its column: the card, the remaining-purchases badge and the grey cover.
template <class T>
Ref<T> Frame(ui::Node parent, ui::Node& node, Vec2 size, bool wide) {
  node = parent.Child("Tile");
  // Inactive before the component and the parts are added, and no builder here turns it on again:
  // whoever uses the template has to activate it.
  node.Obj()->SetActive(false);
  node.Size(size.x, size.y);
  auto tile = node.With<T>();
  tile->fullWidth = wide;
  // SponsorBoxTile finds this panel by the name Card to tint it, so the name must stay the same in
  // both places.
  NoTouch(node.Panel("Card", palette::PANEL, RoundedSprite()).Free().Fill());
  return tile;
}

// Called after a tile's content is built, so that the badge and the cover are the root's last
// children and lie over it.
void Overlays(ui::Node node, UIShopItem& tile) {
  auto limit = node.Panel("Limit", palette::ACCENT, RoundedSprite(20));
  limit.Free().Anchor(ui::Align::TopRight).Size(150, 48).At(-10, -10);
  NoTouch(limit);
  tile.limitBG = limit.Obj();
  tile.limitLabel = Label(limit, "Text", Sized(CaptionStyle(), 26, palette::TEXT, HAlign::Center), 48);
  ui::Node(tile.limitLabel->OwnerRef()).Free().Fill();
  // The grey layer that Disable shows and Enable hides. Unlike the card and the badge it is not
  // passed through NoTouch.
  auto cover = node.Panel("Cover", palette::DIMMER, RoundedSprite());
  cover.Free().Fill();
  tile.disabledForegroundImage = cover.Obj()->Get<ui::Image>();
  cover.Active(false);
}

Ref<TimerView> Timer(ui::Node parent) {
  auto node = parent.Literal("Timer", "", Sized(CaptionStyle(), 28, palette::ACCENT, HAlign::Center));
  node.Size(-1, 40);
  // The view and its text share one node, so SetTimer hides both by switching off the view's
  // owner.
  auto timer = node.With<TimerView>();
  timer->timerText = node.With<TextLocalized>();
  return timer;
}

// T must derive from UIShopItem. The template keyword before Get is needed because the type of
// tile depends on T.
template <class T>
ui::Node PlainTile(ui::Node parent) {
  ui::Node node;
  auto tile = Frame<T>(parent, node, {TILE_WIDTH, TILE_HEIGHT}, false);
  auto column = node.Column("Column", {.gap = 8, .padding = ui::Padding::All(18), .align = ui::Align::Top});
  column.Free().Fill();
  tile->titleLabel = Label(column, "Title", Sized(HeadingStyle(), 38, palette::TEXT, HAlign::Center), 60);
  // Lets a long title shrink from 38 down to 20 to fit its fixed box.
  tile->titleLabel->Owner().template Get<ui::Text>()->SetAutoSize(true, 20, 38);
  // A row of its own keeps the 190-unit picture square and centred in the wider column.
  auto art = column.Row("ArtRow", {.align = ui::Align::Center, .stretch = false});
  art.Size(-1, 190);
  Art(art, *tile, 190);
  tile->descriptionLabel = Label(column, "Description", Sized(CaptionStyle(), 26, palette::MUTED, HAlign::Center), 70);
  tile->descriptionLabel->Owner().template Get<ui::Text>()->SetAutoSize(true, 16, 26);
  tile->timerView = Timer(column);
  // The 36 is the column's padding on both sides, 18 each: 300 - 36 leaves 264. The button and the
  // collected badge follow each other here, and the daily deal shows one at a time.
  BuyButton(column, *tile, TILE_WIDTH - 36, 96);
  CollectedBadge(column, *tile, TILE_WIDTH - 36, 96);
  Overlays(node, *tile);
  return node;
}

ui::Node WideTile(ui::Node parent) {
  ui::Node node;
  auto tile = Frame<UIShopItem>(parent, node, {WIDE_WIDTH, WIDE_HEIGHT}, true);
  // The tile is 948 wide, so the padding leaves 900 across and 252 down, enough for the 250-high
  // columns. The picture takes 230 and the button column 260; the text column flexes into the
  // rest, 410 less two gaps.
  auto row = node.Row("Row", {.gap = GAP, .padding = ui::Padding::All(24), .align = ui::Align::Left, .stretch = false});
  row.Free().Fill();
  Art(row, *tile, 230);
  auto middle = row.Column("Text", {.gap = 8, .align = ui::Align::Left});
  middle.Flex(1).Size(-1, 250);
  tile->titleLabel = Label(middle, "Title", Sized(HeadingStyle(), 44, palette::TEXT, HAlign::Left), 64);
  tile->titleLabel->Owner().template Get<ui::Text>()->SetAutoSize(true, 24, 44);
  tile->descriptionLabel = Label(middle, "Description", Sized(CaptionStyle(), 28, palette::MUTED, HAlign::Left), 100);
  tile->timerView = Timer(middle);
  auto end = row.Column("End", {.gap = 0, .align = ui::Align::Center, .stretch = false});
  end.Size(260, 250);
  BuyButton(end, *tile, 260, 110);
  CollectedBadge(end, *tile, 260, 110);
  Overlays(node, *tile);
  return node;
}

ui::Node DailyDealTile(ui::Node parent) {
  auto node = PlainTile<UIShopDailyDealItem>(parent);
  auto tile = node.Obj()->Get<UIShopDailyDealItem>();
  // The amount beside the content's small icon in place of the title.
  auto title = ui::Node(tile->titleLabel->OwnerRef());
  // Taken while the title still sits in the column; after the move below, its parent would be the
  // new head row.
  auto column = ui::Node(title.Obj()->Parent());
  auto head = column.Row("Head", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  head.Size(-1, 60);
  // The new row was appended at the column's end, so it takes over the title's place. The index is
  // read before the title moves, as afterwards it would count within the row.
  head.Obj()->SetSiblingIndex(title.Obj()->SiblingIndex());
  auto icon = head.Child("IconBox");
  icon.Size(56, 56);
  tile->titleIconImage = NoTouch(icon.Panel("Icon", Color::White()).Free().Fill());
  tile->titleIconImage->SetPreserveAspect(true);
  title.Obj()->SetParent(head.Obj(), false);
  // Icon box, gap and amount need 56 + 10 + 190 = 256 of the column's 264.
  title.Size(190, 60);
  // The picture a little smaller, and under it the rarity and class of parts and blueprints.
  auto art = ui::Node(tile->bgImage->OwnerRef()->Parent());
  for (auto part : {tile->bgImage->OwnerRef(), tile->itemImage->OwnerRef()}) {
    auto rect = part->Get<ui::Rect>();
    // Both lose 40 in width, 20 a side, and 40 in height, all from the bottom. The disc goes from
    // 167.2 to 127.2 square, so the shapes stay undistorted and a strip below is free for the
    // tags.
    rect->SetOffsets(rect->OffsetMin() + Vec2(20, 40), rect->OffsetMax() - Vec2(20, 0));
  }
  auto tags = art.Row("Tags", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  // Pinned to the bottom edge and 50 wider than the 190 picture on each side: 290 in all, for tags
  // that need 150 + 8 + 100 = 258. The height of 36 fits the strip freed above.
  tags.Free().Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Offsets({-50, 0}, {50, 36});
  auto rarity = tags.Literal("Rarity", "", Sized(CaptionStyle(), 26, palette::TEXT, HAlign::Right));
  rarity.Size(150, 36);
  tile->rarityText = rarity.With<TextLocalized>();
  auto classBg = tags.Panel("Class", palette::RAISED, RoundedSprite(14));
  classBg.Size(100, 36);
  tile->classBG = NoTouch(classBg);
  // A child of the class panel, so SetupItemIcon hides the text along with the panel.
  auto classText = classBg.Literal("Text", "", Sized(HeadingStyle(), 24, palette::TEXT, HAlign::Center));
  classText.Free().Fill();
  tile->classText = classText.With<TextLocalized>();
  return node;
}

ui::Node SponsorBoxTile(ui::Node parent) {
  ui::Node node;
  auto tile = Frame<UIShopSponsorBoxItem>(parent, node, {TILE_WIDTH, TILE_HEIGHT}, false);
  tile->BGImage = node.Obj()->Find("Card")->Get<ui::Image>();
  tile->freeColor = Color::Rgb(0x1d4636);
  tile->adColor = Color::Rgb(0x4a2c12);
  // The same colour Frame gives the card, so a closed box looks like an ordinary tile.
  tile->naColor = palette::PANEL;
  auto column = node.Column("Column", {.gap = 8, .padding = ui::Padding::All(18), .align = ui::Align::Top});
  column.Free().Fill();
  tile->titleLabel = Label(column, "Title", Sized(HeadingStyle(), 38, palette::TEXT, HAlign::Center), 60);
  tile->titleLabel->Owner().template Get<ui::Text>()->SetAutoSize(true, 20, 38);
  auto art = column.Child("Art");
  art.Size(-1, 190);
  // The three looks fill the same area, and Initialize shows the one for the box's type. Each is
  // returned as its object because the tile only switches it on or off.
  auto look = [&](std::string name, Icon icon, Color color) {
    Ref<ui::Text> label = IconLabel(art, std::move(name), icon, 150, color);
    ui::Node(label->OwnerRef()).Free().Fill();
    return label->OwnerRef();
  };
  tile->freeItem = look("FreeLook", Icon::Gift, palette::GOOD);
  tile->adItem = look("AdvertLook", Icon::Play, palette::ACCENT);
  tile->naItem = look("ClosedLook", Icon::Lock, palette::MUTED);
  tile->descriptionLabel = Label(column, "Description", Sized(CaptionStyle(), 26, palette::MUTED, HAlign::Center), 70);
  tile->timerView = Timer(column);
  // A plain child and not a row: the three buttons each fill it and lie on top of one another,
  // with Initialize showing one.
  auto buttons = column.Child("Buttons");
  buttons.Size(-1, 96);
  // Both buttons buy through the purchases manager, which plays the video of an advert price itself:
  // one tap, one video.
  auto free = PrimaryButton(buttons, "Claim", "SHOP_SPONSOR_CLAIM",
                            tile->Bind([t = tile.Get()] { t->GetVideoAdRewards(AdResultCode::Success); }));
  free.Free().Fill();
  tile->freeButton = free.Obj();
  auto ad = PrimaryButton(buttons, "Watch", "SHOP_WATCH_AD",
                          tile->Bind([t = tile.Get()] { t->GetVideoAdRewards(AdResultCode::Success); }));
  ad.Free().Fill();
  tile->adButton = ad.Obj();
  auto na = QuietButton(buttons, "Unavailable", "SHOP_SPONSOR_UNAVAILABLE",
                        tile->Bind([t = tile.Get()] { t->OnClick_NotAvailable(); }));
  na.Free().Fill();
  tile->naButton = na.Obj();
  // Lets SetupTitle change the button's text between unavailable and opening the settings.
  if (auto label = na.Obj()->Find("Label")) tile->naLabel = label->Add<TextLocalized>();
  // No buy button here: the three buttons above replace it, so SetState affects just the cover.
  tile->buyButton = Ref<ui::Button>();
  Overlays(node, *tile);
  return node;
}

}  // namespace

void Register(ShopPrefabDatabase& database) {
  // Each builder takes a parent node and returns the tile's inactive root. The plain and daily
  // deal tiles share one layout, so a change in PlainTile reaches both.
  database.Register(PLAIN, PlainTile<UIShopItem>);
  database.Register(PLAIN_WIDE, WideTile);
  database.Register(DAILY_DEAL, DailyDealTile);
  database.Register(SPONSOR_BOX, SponsorBoxTile);
}

}  // namespace dravik::shop_tiles
