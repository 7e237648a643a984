// The menus' seams plugged into the services of this run: the settings pages reach the notification
// permission, the identity-service sign-in, the consent preference centre and the support page (its
// address from the menu settings), a required update reaches the store page of the platform (its
// addresses from the same settings), and the marketing service's rating request reaches the page stack.
// Made again after each reload of the game.
#pragma once

#include "app/consent_services.h"

namespace dravik {

void PlugMenuSeams(ConsentServices* consent);

}  // namespace dravik
