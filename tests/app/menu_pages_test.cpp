// The one list of menu pages: every page in it carries an id of the game's groups, the groups list
// every id their header declares, and the development pages scene opens every stacked page of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/game_fixture.h"
#include "app/menus/menu_pages.h"
#include "devtools/pages/pages_scene.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"

namespace dravik::testing {
namespace {

// The constants of one group of page_ids.h, in declaration order: each `NAME = "VALUE"` between the
// group's `struct Name {` and its closing `};`.
std::vector<std::string> DeclaredIds(const std::string& header, const std::string& group) {
  auto start = header.find("struct " + group + " {");
  if (start == std::string::npos) return {};
  auto end = header.find("\n};", start);
  std::string body = header.substr(start, end - start);
  std::vector<std::string> values;
  static const std::regex CONSTANT(R"(\b[A-Za-z_][A-Za-z0-9_]*\s*=\s*"([^"]*)\")");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), CONSTANT); it != std::sregex_iterator(); ++it)
    values.push_back((*it)[1]);
  return values;
}

template <class Group>
std::vector<std::string> Listed() {
  std::vector<std::string> out;
  for (auto id : Group::Members()) out.emplace_back(id);
  return out;
}

TEST(MenuPageList, EveryIdTheHeaderDeclaresIsListedInItsGroupInOrder) {
  std::ifstream file(std::filesystem::path(DRAVIK_TESTS_DIR) / "../src/frontend/pages/page_ids.h");
  std::stringstream text;
  text << file.rdbuf();
  const std::string header = text.str();
  ASSERT_FALSE(header.empty());
  struct Group {
    const char* name;
    std::vector<std::string> listed;
  };
  for (auto& group : {Group{"Main", Listed<PageIds::Main>()}, Group{"Overlay", Listed<PageIds::Overlay>()},
                      Group{"Popup", Listed<PageIds::Popup>()}, Group{"Tab", Listed<PageIds::Tab>()}}) {
    SCOPED_TRACE(group.name);
    auto declared = DeclaredIds(header, group.name);
    ASSERT_FALSE(declared.empty());
    for (auto& id : declared)
      EXPECT_NE(std::find(group.listed.begin(), group.listed.end(), id), group.listed.end())
          << id << " is declared in PageIds::" << group.name << " but missing from its Members()";
    EXPECT_EQ(group.listed, declared) << "Members() lists the group's ids in declaration order";
  }
}

TEST(MenuPageList, EveryPageCarriesAKnownIdOnce) {
  std::set<std::string> seen;
  for (auto& entry : menus::MenuPages()) {
    EXPECT_TRUE(PageIds::IsValidPageId(entry.setup.id)) << entry.setup.id << " is in no group of PageIds";
    EXPECT_TRUE(seen.insert(entry.setup.id).second) << entry.setup.id << " is listed twice";
    EXPECT_NE(entry.setup.type, PageType::Undefined) << entry.setup.id;
  }
}

class DevelopmentPages : public GameTest {};

// Every page the menus stack opens in the development pages scene too.
TEST_F(DevelopmentPages, OpenEveryStackedPageOfTheList) {
  Start(AccountKind::Veteran);
  ASSERT_TRUE(RunUntil([&] { return MenuUsable(); }));
  game->GetWorld().Scenes().Load(devtools::PAGES_SCENE);
  ASSERT_TRUE(RunUntil([&] { return InScene(devtools::PAGES_SCENE) && PageManager::HasInstance(); }));
  auto& pages = PageManager::Require();
  for (auto& entry : menus::MenuPages()) {
    if (entry.setup.type == PageType::MainPage) continue;
    SCOPED_TRACE(entry.setup.id);
    EXPECT_TRUE(pages.IsPageRegistered(entry.setup.id)) << entry.setup.id << " is not made in the pages scene";
    if (entry.needsContext) continue;
    ASSERT_TRUE(pages.Push(entry.setup.id));
    RunUntil([] { return false; }, 0.3f);
    EXPECT_EQ(pages.TopmostPage()->PageId(), entry.setup.id);
    pages.ClosePage(*pages.TopmostPage());
    RunUntil([] { return false; }, 0.2f);
  }
}

}  // namespace
}  // namespace dravik::testing
