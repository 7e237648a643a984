// A menu screen. Every screen is a Page on the root of its own canvas, registered by id with the
// scene's PageManager; the page stack decides when it shows, which page has focus and where it draws.
// A page may bring its own scene lighting, put over the scene's while it shows.
// Only the page's content objects are switched on and off, so the page's own tasks outlive a close.
//
//   auto settings = Page::Create<SettingsPage>({.id = std::string(PageIds::Overlay::SETTINGS),
//                                               .type = PageType::Fullscreen});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/enums/feature_flag.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "frontend/pages/page_hooks.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik {

enum class PageType {
  Undefined = 0,
  MainPage = 1,    // a main tab page, shown by the tab bar rather than stacked
  Fullscreen = 2,  // covers everything beneath it
  Popup = 3,       // drawn over the pages beneath it, which stay visible
};

// A page's own scene lighting, put over the scene's while the page shows. Zero turns and positions
// leave the sun's alone.
struct PageLighting {
  Vec3 sunRotation{0};  // Euler degrees
  Color sunColor = Color::White();
  float sunIntensity = 1;
  float shadowStrength = 1;
  float reflectionIntensity = 1.1f;
  float ambientIntensity = 1.5f;  // scales the ambient colour (the scene's, or skyColor)
  Vec3 sunPosition{0};
  float fogDensity = 0.0025f;
  Color fogColor = Color::Rgb(0xb8c8d8);
  bool useSkyColor = false;  // skyColor replaces the ambient colour
  Color skyColor = Color::Rgb(0x5a6470);
};

// What a page is, set once when it is made.
struct PageSetup {
  std::string id;
  PageType type = PageType::Undefined;
  bool hideCameraView = true;     // the 3D menu scene is hidden while this page is on top
  bool blurBackground = true;     // the 3D menu scene is blurred while this page is visible
  bool backButtonEnabled = true;  // listens to the back key while its content is active
  bool enableTouchOrbit = false;  // the menu camera may be orbited while this page is on top
  bool blockHoover = false;       // flying resource icons wait while this page is on top
  HeaderState menuHeaderState = HeaderState::CurrencyBack;
  std::vector<std::string> requiredFlags;  // feature-flag wire names a redirect needs first
  bool useWeather = false;                  // the page's lighting applies while it shows
  PageLighting lighting;
};

class Page : public Component, public IAndroidBackButtonListener {
 public:
  static constexpr int BASE_SORT_ORDER = 50;

  // Makes a page of type T as a root canvas with one content object ("Content", filling the screen),
  // lets the page build its look into the content (T::Build) and then activates it, which registers it.
  template <class T, class... Args>
  static Ref<T> Create(PageSetup setup, Args&&... args) {
    auto root = ui::Node::Root(setup.id);
    root.Obj()->SetActive(false);
    root.With<ui::CanvasGroup>();
    auto content = root.Child("Content");
    content.Fill();
    auto page = root.With<T>(std::forward<Args>(args)...);
    page->Setup(std::move(setup), {content.Obj()});
    static_cast<Page&>(*page).Build(content);
    root.Obj()->SetActive(true);
    return page;
  }
  // For pages made by hand: the setup and the content objects, before the page is first active.
  void Setup(PageSetup value, std::vector<Ref<Object>> content);

  const std::string& PageId() const { return setup.id; }
  PageType Type() const { return setup.type; }
  bool BackButtonEnabled() const { return setup.backButtonEnabled; }
  bool HideCameraView() const { return setup.hideCameraView; }
  bool BlurBackground() const { return setup.blurBackground; }
  bool EnableTouchOrbit() const { return setup.enableTouchOrbit; }
  bool BlockHoover() const { return setup.blockHoover; }
  HeaderState MenuHeaderState() const { return setup.menuHeaderState; }
  // The flags that parse; unknown names are skipped.
  std::vector<FeatureFlag> RequiredFlags() const;

  bool HasContentPages() const { return !contentPages.empty(); }
  Ref<Object> FirstContentPage() const { return contentPages.empty() ? Ref<Object>() : contentPages.front(); }
  bool IsContentActive() const;
  bool IsTopPage() const;
  bool IsShown() const { return shown; }
  // Whether the scene's lighting is held to be put back when the page hides.
  bool HoldsSceneLighting() const { return storedSettings.has_value(); }
  bool HasFocus() const { return focused; }
  // A dialog that only its own buttons may close: back, the header and redirects leave it up.
  virtual bool ClosesOnlyByButtons() const { return false; }

  Ref<ui::Canvas> Canvas() const;
  Ref<ui::CanvasGroup> CanvasGroup() const;

  void SetContentActive(bool active);
  // Closes the top page of the stack (whatever it is; see PageManager::Pop).
  void PopSelf();

  // The page stack's calls; overrides run the base first.
  virtual void OnShow(const std::string& extraParam);
  virtual void OnHide();
  virtual void OnFocusGained();
  virtual void OnFocusLost();
  // Switches to a sub-view while already open.
  virtual void Navigate(const std::string& extraParam) { (void)extraParam; }
  // A popup or full-screen page closes the top page; a tab page does nothing.
  virtual void OnBackButtonPressed();
  virtual void OnContentActive(bool active);

  std::string ListenerName() const override { return Owner().Name(); }
  void OnBackKeyPressed() override;

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The page's look, built once into its content (the page's _layout.cpp file).
  virtual void Build(ui::Node content) { (void)content; }
  // Where the page draws: this plus the stack depth.
  virtual int SortBase() const { return BASE_SORT_ORDER; }

 private:
  friend class PageManager;
  // The scene's lighting as it was when the page put its own over it.
  struct StoredSettings {
    Color ambient;
    float reflectionIntensity = 1;
    struct Sun {
      Color color;
      float intensity = 1, shadowStrength = 1;
      Quat rotation{1, 0, 0, 0};
      Vec3 position{0};
    };
    std::optional<Sun> sun;  // none when the scene had no sun
    float fogDensity = 0;
    Color fogColor;
  };
  void ApplyLighting();
  void RestoreLighting();

  PageSetup setup;
  std::optional<StoredSettings> storedSettings;
  std::vector<Ref<Object>> contentPages;
  bool shown = false;
  bool focused = false;
  bool listening = false;
};

}  // namespace dravik
