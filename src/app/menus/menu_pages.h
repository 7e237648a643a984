// Every page of the game's menus with its id, type and flags, and the scenes each is made in: the one
// place a page is registered. The loading and main-menu scenes make their pages from it, the
// development pages scene makes every page but the tabs, and the tests open each one and take its
// picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/pages/page.h"

namespace dravik::menus {

// Race: the race scene's own stack (its results open players' cards).
enum class PageScene { Preload = 1, MainMenu = 2, Both = 3, Race = 4, MainMenuAndRace = 6 };

struct MenuPageEntry {
  PageSetup setup;
  PageScene scenes = PageScene::MainMenu;
  // Makes the page from its setup.
  std::function<Ref<Page>(PageSetup)> create;
  // The page closes itself unless it is opened for something (a car with an empty tank): a bare push
  // shows nothing, so the page pictures leave it to its own tests.
  bool needsContext = false;
};

// The list, tab pages first in bar order.
const std::vector<MenuPageEntry>& MenuPages();
// Makes every page of the list that belongs in the scene.
std::vector<Ref<Page>> CreatePages(PageScene scene);
// Makes every page of the list but the tabs, whatever its scene: the development pages scene opens
// them over its own page.
std::vector<Ref<Page>> CreateStackedPages();

}  // namespace dravik::menus
