// The game's table of interface art: the reward and currency icons, colours and sheets that screens
// look up by id. Made once per menu scene; its pictures are the generated icons.
#pragma once

namespace dravik::menus {

void BuildInterfaceBank();

}  // namespace dravik::menus
