// Every page of the game's menus with its id, type and flags, and the scenes each is made in, so
// that a scene makes its pages from one list and a test can open each one and take its picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/pages/page.h"

namespace dravik::menus {

enum class PageScene { Preload = 1, MainMenu = 2, Both = 3 };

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

}  // namespace dravik::menus
