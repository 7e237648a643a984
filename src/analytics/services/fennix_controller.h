// The game's one use of the brand owner's analytics SDK: it starts the SDK with the game's
// configuration document and reports every menu page the player enters as a page view, both only
// while the player's consent for it holds.
#pragma once

#include <string>


namespace dravik::FennixController {

// The configuration service's hosts (production, QA), each without a closing "/". Consent is the
// analytics manager's.
void Configure(std::string productionEndpoint, std::string qaEndpoint);
// Starts the SDK when consent is known and allows it; nothing while it runs or is starting.
void Initialize();
void TrackScreen(const std::string& id);
std::string GetConfigURL();
std::string ParsePageId(std::string pageId);
std::string Capitalize(std::string input);
std::string ParseLanguageCode(std::string_view code);

}  // namespace dravik::FennixController
