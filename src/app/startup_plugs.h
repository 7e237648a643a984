// The start-up sequence's seams plugged into the parts that exist: the consent dialog's steps, the
// tracking question, the terms and privacy links through the desktop browser, and the race session's
// way back to the loading scene. Made again after each reload of the game.
#pragma once

#include "app/consent_services.h"

namespace dravik {

void PlugStartUpSeams(ConsentServices* consent);

}  // namespace dravik
