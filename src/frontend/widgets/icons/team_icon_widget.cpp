/*
 * Fills a team emblem from several sources: the background colour comes with the data, the icon
 * and the flag are streamed, and the badge is taken from the interface bank. The icon and the flag
 * each have their own request counter, so a late picture from an earlier call is dropped.
 */
#include "frontend/widgets/icons/team_icon_widget.h"

#include <algorithm>
#include <cctype>

#include "frontend/buttons/ui_bank.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/definitions/databases.h"

namespace dravik {

void TeamLocaleWidget::SetContent(const std::string& region) {
  if (region.empty()) return;
  regionId = region;
  auto* flags = DataManager::LocaleIconDatabase();
  if (!flags) return;
  // The whole key is put in upper case, so region "de" asks for "LOCALE_DE".
  std::string id = LOCALE_KEY_PREFIX + region;
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  int mine = ++request;
  flags->GetSprite(id, REGION_KEY_UNKNOWN, Bind([this, mine](const PictureAsset& picture) {
                     if (mine != request || !flagImage || !picture) return;
                     flagImage->SetSprite({.texture = picture});
                     flagImage->SetColor(Color::White());
                   }));
}

void TeamIconWidget::SetContent(const DataTeamIcon& teamIcon, const std::string& region,
                                const std::string& badgeSprite) {
  if (background) background->SetColor(teamIcon.backgroundColorData.GetColor());
  if (icon) {
    auto* profiles = DataManager::TeamProfileDatabase();
    auto address = profiles ? profiles->FindSprite(teamIcon.id) : std::nullopt;
    // Counted even when no address is found, so an earlier team's load cannot fill the icon
    // afterwards.
    int mine = ++request;
    // Transparent until the picture arrives; otherwise the former team's icon would show on the
    // new background.
    icon->SetColor(Color::White().WithAlpha(0));
    if (address)
      LoadSprite(*address, Bind([this, mine](const PictureAsset& picture) {
        if (mine != request || !icon || !picture) return;
        icon->SetSprite({.texture = picture});
        icon->SetColor(Color::White());
      }));
  }
  if (locale) locale->SetContent(region);
  // Both parts go off first because SetupBadge just switches them on.
  for (auto& image : {badge, badgeBorder})
    if (image) image->SetEnabled(false);
  if (!badgeSprite.empty()) SetupBadge(badgeSprite);
}

void TeamIconWidget::SetupBadge(const std::string& badgeSprite) {
  auto bank = UIBank::Instance();
  if (badge) {
    badge->SetEnabled(true);
    if (bank)
      if (auto sprite = bank->FindSprite(badgeSprite + "_SMALL")) badge->SetSprite(*sprite);
  }
  if (badgeBorder) {
    badgeBorder->SetEnabled(true);
    // The colour is looked up by the plain badge id, without the "_SMALL" that the sprite needs.
    badgeBorder->SetColor(bank ? bank->FindColor(badgeSprite) : Color::White());
  }
}

}  // namespace dravik
