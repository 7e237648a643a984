#include "garage/card/player_card_page.h"

namespace dravik {

void PlayerCardPage::InitializeFromSelf() {}
void PlayerCardPage::InitializeFromId(const std::string& /*publicId*/) {}

}  // namespace dravik
