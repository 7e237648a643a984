// How the desktop web view shows the game's local consent pages: it reads the page file (which names
// its page, the command prefix its links use and the data file it includes), reads that data file
// ("var jsonDataFromFile = {...}") once the game asks the page to bind its data, and draws the page with
// the canvas widgets of the shared theme. Touches become the page's commands, posted back through the
// web view like a real page's navigation; page functions the game calls update what is drawn.
#pragma once

#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/io/json.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"

namespace dravik {

class DesktopWebView;

class LocalPageView {
 public:
  static constexpr int SORTING_ORDER = 25000;  // above every page and popup of the game

  explicit LocalPageView(DesktopWebView& view);
  ~LocalPageView();
  LocalPageView(const LocalPageView&) = delete;
  LocalPageView& operator=(const LocalPageView&) = delete;

  // Whether the file at this path is one of the game's local pages.
  static bool IsLocalPage(const std::string& path);
  // Reads the page at this path; false when it is not one of the game's local pages.
  bool Open(const std::string& path);
  // The page's name in its commands ("banner", "preferencecenter", ...); empty when none is open.
  const std::string& PageName() const { return pageName; }
  const std::string& CommandPrefix() const { return commandPrefix; }
  // "doDataBinding()": reads the data file and draws the page; false when the data is unusable (an
  // error page that can only be closed is drawn instead).
  bool BindData();
  // "groupsChanged(...)": the consent groups' switch states.
  void GroupsChanged(const Json& groups);
  // Fraction of the screen height left empty above the view; 1 or more puts it off screen.
  void SetTop(float fraction);
  void SetVisible(bool visible);
  void SetAlpha(float alpha);
  // The banner's wish for its height, from its data ("full" when it says nothing).
  std::string LayoutHeight() const;
  Ref<Object> Root() const { return root.Obj(); }

 private:
  void Clear();
  void Command(const std::string& action, const std::string& args = {});
  void DrawBanner();
  void DrawPreferenceCenter();
  void DrawOther();
  void DrawUnavailable();
  std::string Text(const char* member, const char* fallback) const;
  ui::Node Sheet();

  DesktopWebView& view;
  ui::Node root;
  ui::Node page;
  std::string folder;
  std::string pageName;
  std::string commandPrefix;
  std::string dataFile;
  Json data;
  std::map<std::string, Ref<ui::Toggle>> groupSwitches;
  float top = 0;
};

}  // namespace dravik
