/*
 * Drives the menu's dialogs by taps at button centres, typed text and the back key, and checks the
 * page stack and what the callbacks logged. One confirmation page serves both the dialogs that
 * screens push and those asked for through INetworkPopupHandler; the stack shows the latter one at
 * a time and keeps the rest waiting. An unanswered network dialog outlives a stray pop and even
 * its stack, until a button answers it or a clear drops it. Further tests cover text input, the
 * picture popup, button emphasis, orientation, the comic's scaling and the message box.
 */
#include <gtest/gtest.h>

#include "engine/ui/theme.h"
#include "frontend/pages/page_ids.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/dynamic_popup.h"
#include "frontend/popups/how_to_play_comic_page.h"
#include "frontend/popups/input_page.h"
#include "frontend/popups/landscape_select_page.h"
#include "frontend/popups/message_box_popup.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"
#include "toolbox/settings/settings.h"

namespace dravik::testing {
namespace {

class PopupsTest : public FrontendTest {
 protected:
  PopupsTest() {
    confirm = Page::Create<ConfirmationPage>(
        {.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
  }
  void TapButton(const char* name) {
    auto button = confirm->Owner().FindDeep(name, false);
    // A missing button ends only this helper, since ASSERT_TRUE returns from the current function;
    // the calling test runs on to its next check.
    ASSERT_TRUE(button) << name;
    Tap(CentreOf(button));
  }
  Ref<ConfirmationPage> confirm;
};

TEST_F(PopupsTest, ButtonsAnswerByTouchAfterClosing) {
  std::vector<std::string> log;
  // The action reads the open pages at the moment it runs, so "yes, closed" in the log proves that
  // the dialog left the stack before its answer was delivered.
  manager->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)
      ->InitYesNo("T", {}, "C", {}, [&] { log.push_back(manager->OpenPages().empty() ? "yes, closed" : "yes, open"); },
                  [&] { log.push_back("no"); });
  EXPECT_TRUE(confirm->Owner().FindDeep("First", false));
  TapButton("First");
  EXPECT_EQ(log, (std::vector<std::string>{"yes, closed"}));

  // One button uses the second slot; without closeOnClick the dialog stays up and the action runs.
  manager->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)->InitOk("T", {}, "C", {}, [&] { log.push_back("ok"); },
                                                                         false);
  // FindDeep with false finds no hidden object, which is how this test tells one button from two;
  // TapButton relies on the same.
  EXPECT_FALSE(confirm->Owner().FindDeep("First", false)) << "the first button is hidden";
  TapButton("Second");
  EXPECT_EQ(log.back(), "ok");
  EXPECT_EQ(manager->Depth(), 1);
  Back();
  EXPECT_EQ(manager->Depth(), 0) << "an ordinary dialog closes by back";
}

TEST_F(PopupsTest, NetworkDialogsDrawAboveTheFlowCloseOnlyByButtonsAndQueue) {
  // The first-time flow's dimmer covers the screen at 500, and another call holds the busy overlay.
  auto dimmer = ui::Node::Root("Dimmer", 500);
  dimmer.Panel("Shade", Color::Rgb(0, 0.5f)).Fill();
  FullscreenBusyIndicator::Create();
  FullscreenBusyIndicator::SetEnabled(true);
  // Plugged in as the network layer's popup handler when it wakes.
  auto connection = Object::Create("Connection")->Add<ConnectionManager>();
  // The fixture's stack woke before there was a connection to plug into, so it is replaced by one
  // that wakes after it. The step between lets the old stack go first.
  Object::Destroy(manager->OwnerRef());
  Step();
  manager = Object::Create("Pages2")->Add<PageManager>();
  manager->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
  MakePage("PLAIN", PageType::Popup);
  confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});

  int retries = 0, restarts = 0, notices = 0;
  INetworkPopupHandler& handler = *manager;
  handler.ShowConfirmationPopup("NETWORK_ERROR_TITLE", {"500"}, "NETWORK_ERROR", {}, [&] { ++retries; },
                                "GENERAL_RETRY", [&] { ++restarts; }, "GENERAL_RESTART");
  EXPECT_TRUE(connection->ShowNotice("T", "C", "GENERAL_OK", [&] { ++notices; }, false));
  EXPECT_EQ(manager->PendingDialogs(), 1u) << "the second dialog waits for the first";
  // The dimmer lies at 500, so the network dialog has to sort above it. The order alone does not
  // prove that a tap arrives, hence the hit test on the button's centre.
  EXPECT_GT(confirm->Canvas()->sortingOrder, 505);
  EXPECT_TRUE(HitAt(CentreOf(confirm->Owner().FindDeep("First", false)))->IsChildOf(confirm->Owner()));

  Back();
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"})) << "back leaves it up";
  TapButton("First");
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"})) << "the notice followed";
  // A notice has one button, and a lone button sits in the second slot.
  TapButton("Second");
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(manager->OpenPages().empty());
  EXPECT_EQ(restarts, 0);
  FullscreenBusyIndicator::SetEnabled(false);

  // Opened by a screen afterwards, the same page is an ordinary popup again.
  manager->Push("PLAIN");
  manager->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)->InitOk("T", {}, "C", {}, {});
  // The page is shared, so the raised order must not stick to it: as the second popup, over PLAIN,
  // it gets 52, far below the dimmer's 500.
  EXPECT_EQ(confirm->Canvas()->sortingOrder, 52);
}

TEST_F(PopupsTest, ANetworkDialogTakenOffByAStrayPopComesBackBeforeTheOneWaiting) {
  // A late callback closes "its" page with PopSelf, but the retry dialog is on top by then.
  auto screen = MakePage("SCREEN", PageType::Popup);
  manager->Push("SCREEN");
  std::vector<std::string> log;
  INetworkPopupHandler& handler = *manager;
  handler.ShowConfirmationPopup("T", {}, "FIRST", {}, [&] { log.push_back("retry"); }, "GENERAL_RETRY",
                                [&] { log.push_back("cancel"); }, "GENERAL_CANCEL");
  handler.ShowNotice("T", "SECOND", "GENERAL_OK", [&] { log.push_back("ok"); }, false);
  // No step follows, so the dialog must be back by the time PopSelf returns. Were it dropped,
  // neither retry nor cancel would run and the request would stay unanswered.
  screen->PopSelf();
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SCREEN", "POPUP_CONFIRMATION"}))
      << "the unanswered dialog is up again";
  EXPECT_EQ(manager->PendingDialogs(), 1u) << "the notice still waits behind it";
  TapButton("First");
  EXPECT_EQ(log, (std::vector<std::string>{"retry"})) << "the first request is answered, not dropped";
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SCREEN", "POPUP_CONFIRMATION"})) << "then the notice";
  // The notice is taken off by another stray pop and comes back too; its own button closes it.
  manager->Pop("SCREEN");
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SCREEN", "POPUP_CONFIRMATION"}));
  TapButton("Second");
  EXPECT_EQ(log, (std::vector<std::string>{"retry", "ok"}));
  EXPECT_EQ(manager->OpenPages(), (std::vector<std::string>{"SCREEN"}));
  EXPECT_EQ(manager->PendingDialogs(), 0u);
}

TEST_F(PopupsTest, AStackThatGoesHandsItsUnansweredDialogsToTheNextAndAClearDropsThem) {
  int updates = 0, oks = 0;
  // This raw pointer is good only for the first stack: next() destroys it, and the code after that
  // goes through manager.
  INetworkPopupHandler* handler = manager.Get();
  // A required update stays up on its button, so it is still unanswered; a notice waits behind it.
  handler->ShowNotice("T", "UPDATE", "GENERAL_OK", [&] { ++updates; }, true);
  handler->ShowNotice("T", "LATER", "GENERAL_OK", [&] { ++oks; }, false);
  TapButton("Second");
  EXPECT_EQ(updates, 1);
  // Plays a change of scene: stack and dialog both go, and the step completes their destruction
  // before a new stack wakes, so what it shows can only have been handed on by the old one.
  auto next = [&] {
    Object::Destroy(manager->OwnerRef());
    Object::Destroy(confirm->OwnerRef());
    Step();
    manager = Object::Create("NextPages")->Add<PageManager>();
    manager->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
  };
  next();
  ASSERT_EQ(manager->OpenPages(), (std::vector<std::string>{"POPUP_CONFIRMATION"})) << "shown in the next scene";
  EXPECT_EQ(manager->PendingDialogs(), 1u);
  TapButton("Second");
  // The count goes from 1 to 2: the action given to the first stack runs from a dialog shown by
  // the second. The update still stays up after the tap, so the later notice has not been seen
  // yet.
  EXPECT_EQ(updates, 2) << "the update notice came first";
  // A reload clears the stack: nothing goes on to the scene after it.
  manager->Clear();
  next();
  EXPECT_TRUE(manager->OpenPages().empty());
  EXPECT_EQ(manager->PendingDialogs(), 0u);
  EXPECT_EQ(oks, 0);
}

TEST_F(PopupsTest, InputDialogHandsOverTheTypedTextOrNone) {
  // This local hides the fixture's input, which other tests use to set the screen size.
  auto input = Page::Create<InputPage>({.id = std::string(PageIds::Popup::INPUT_POPUP), .type = PageType::Popup});
  std::vector<std::optional<std::string>> got;
  auto open = [&] {
    manager->Push<InputPage>(PageIds::Popup::INPUT_POPUP)
        ->Initialize(
            "T", {}, "C", {}, [&](const std::optional<std::string>& s) { got.push_back(s); }, "GENERAL_OK", "P");
  };
  open();
  Tap(CentreOf(input->Field()->OwnerRef()));
  Type("Ada");
  Step();
  Tap(CentreOf(input->Owner().FindDeep("First", false)));
  open();
  Tap(CentreOf(input->Owner().FindDeep("Second", false)));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::optional<std::string>("Ada"));
  EXPECT_EQ(got[1], std::nullopt);
  EXPECT_EQ(manager->Depth(), 0);
}

TEST_F(PopupsTest, ADynamicPopupShowsItsTextsWithoutAPictureAndFitsALandscapeWindow) {
  auto popup = Page::Create<DynamicPopup>({.id = std::string(PageIds::Overlay::DYNAMIC_POPUP), .type = PageType::Popup});
  DataDynamicPopup data{.imageUrl = "promos/not_in_the_catalogue",
                        .texts = {{.localizationTag = "A", .fontSizeMax = 60, .y = 300, .width = 800, .height = 200},
                                  {.localizationTag = "B", .fontSizeMax = 40, .width = 800, .height = 100}}};
  manager->Push<DynamicPopup>(PageIds::Overlay::DYNAMIC_POPUP)->Initialize(data);
  auto texts = popup->TextRoot();
  EXPECT_TRUE(texts->Owner().Find("Text_A"));
  // Alpha is the sign that the texts are shown; the frames let the failed picture lookup be
  // noticed first.
  Step(3);
  EXPECT_EQ(texts->alpha, 1) << "a picture that cannot come still shows the texts";
  // A second opening replaces the texts.
  data.imageUrl.clear();
  // Only A is left, so a Text_B found after the second Initialize would mean that old texts pile
  // up.
  data.texts.pop_back();
  popup->Initialize(data);
  Step();
  EXPECT_EQ(texts->alpha, 1) << "no picture to wait for";
  EXPECT_FALSE(texts->Owner().Find("Text_B"));
  Back();
  EXPECT_EQ(manager->Depth(), 0);

  input.SetScreenSize({1920, 1080});
  Step();
  manager->Push(PageIds::Overlay::DYNAMIC_POPUP);
  Step();
  auto box = popup->Owner().FindDeep("Frame", false)->Get<ui::Rect>()->ScreenRect();
  EXPECT_GE(box.min.y, 0);
  // y runs up from the bottom, so the header takes the top 176 pixels and the frame must end at
  // 904 or lower.
  EXPECT_LE(box.max.y, 1080 - 176) << "under the header";
  input.SetScreenSize({1080, 1920});
  Step();
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

TEST_F(PopupsTest, TheGoAheadChoiceWearsTheAccentWhereverItSits) {
  struct Case {
    const char* first;
    const char* second;
    bool firstLeads, secondLeads;
  };
  // The accent goes to the button that carries the action forward, not to a fixed slot: YES leads
  // as first or second. With RETRY and RESTART the first leads, and with CANCEL and CLOSE, where
  // neither goes ahead, the second does.
  for (auto c : {Case{"GENERAL_RETRY", "GENERAL_CANCEL", true, false}, Case{"GENERAL_NO", "GENERAL_YES", false, true},
                 Case{"GENERAL_YES", "GENERAL_NO", true, false}, Case{"", "GENERAL_OK", false, true},
                 Case{"GENERAL_RETRY", "GENERAL_RESTART", true, false},
                 Case{"GENERAL_CANCEL", "GENERAL_CLOSE", false, true}}) {
    confirm->Initialize("T", {}, "C", {}, {}, c.first, {}, c.second, true, {});
    EXPECT_EQ(confirm->IsEmphasised(true), c.firstLeads) << c.first << " / " << c.second;
    EXPECT_EQ(confirm->IsEmphasised(false), c.secondLeads) << c.first << " / " << c.second;
  }
}

TEST_F(PopupsTest, OrientationComicAndMessageBox) {
  // Landscape is stored first, so a preselected portrait cannot come from the setting, and the
  // false read after Continue proves that the choice was written.
  Settings::SetLandscapeRacing(true);
  auto orientation = Page::Create<LandscapeSelectPage>(
      {.id = std::string(PageIds::Overlay::LANDSCAPE_SELECT), .type = PageType::Popup, .backButtonEnabled = false});
  manager->Push(PageIds::Overlay::LANDSCAPE_SELECT);
  EXPECT_TRUE(orientation->Portrait()->Selected()) << "portrait is preselected whatever is stored";
  Tap(CentreOf(orientation->Landscape()->OwnerRef()));
  EXPECT_FALSE(orientation->Portrait()->Selected());
  Tap(CentreOf(orientation->Portrait()->OwnerRef()));
  Tap(CentreOf(orientation->Owner().FindDeep("Continue", false)));
  EXPECT_FALSE(Settings::LandscapeRacing());
  EXPECT_EQ(manager->Depth(), 0);

  // The comic keeps its proportions: scaled by the screen's height, or its width on a narrow phone.
  auto comic = Page::Create<HowToPlayComicPage>({.id = std::string(PageIds::Popup::HOWTOPLAY_COMIC),
                                                 .type = PageType::Popup});
  int closed = 0;
  input.SetScreenSize({2000, 3000});
  manager->Push<HowToPlayComicPage>(PageIds::Popup::HOWTOPLAY_COMIC)->Initialize([&] { ++closed; });
  // At 3000 pixels high the scale is 2, and 2000 pixels of width leave room for it, so the height
  // decides.
  EXPECT_FLOAT_EQ(comic->Comic()->LocalScale().x, 2);
  Back();
  EXPECT_EQ(closed, 1);
  input.SetScreenSize({1080, 2400});
  Step();
  manager->Push(PageIds::Popup::HOWTOPLAY_COMIC);
  Step();
  auto box = comic->Comic()->Get<ui::Rect>()->ScreenRect();
  EXPECT_GE(box.min.x, 0);
  EXPECT_LE(box.max.x, 1080);
  Back();
  // A landscape screen is too short for the height's scale: the comic shrinks into the space under the
  // menu header's strip (y runs up, so the strip is the top of the screen).
  input.SetScreenSize({1920, 1080});
  Step();
  manager->Push(PageIds::Popup::HOWTOPLAY_COMIC);
  Step();
  box = comic->Comic()->Get<ui::Rect>()->ScreenRect();
  EXPECT_GE(box.min.y, 0);
  // Half a pixel is allowed for rounding in the scaled layout.
  EXPECT_LE(box.max.y, 1080 - theme::HEADER_HEIGHT + 0.5f);
  // The scale must be below what the full height of 1080 would give, since the header's strip is
  // taken off first.
  EXPECT_LT(comic->Comic()->LocalScale().x, 1080 / HowToPlayComicPage::REFERENCE_HEIGHT);
  Back();
  input.SetScreenSize({1080, 1920});
  Step();

  auto message = Page::Create<MessageBoxPopup>({.id = "MESSAGE", .type = PageType::Popup});
  std::vector<std::string> log;
  // The toggle's action is set at both openings but the toggle is tapped only in the first, so
  // "never again" must be logged once.
  auto open = [&](MessageBoxPopup::Buttons buttons) {
    auto page = manager->Push<MessageBoxPopup>("MESSAGE");
    page->SetContent("H", "C", {}, {}, buttons, [&] { log.push_back("ok"); }, [&] { log.push_back("cancel"); });
    page->SetToggle("T", [&] { log.push_back("never again"); });
  };
  open(MessageBoxPopup::Buttons::Ok);
  Back();
  EXPECT_EQ(manager->Depth(), 1) << "an OK-only box ignores back";
  Tap(CentreOf(message->Toggle()->OwnerRef()));
  Tap(CentreOf(message->Owner().FindDeep("Ok", false)));
  open(MessageBoxPopup::Buttons::OkCancel);
  // With a cancel button present, back counts as cancelling: it closes the box and logs "cancel".
  Back();
  EXPECT_EQ(log, (std::vector<std::string>{"never again", "ok", "cancel"}));
  EXPECT_EQ(manager->Depth(), 0);
}

}  // namespace
}  // namespace dravik::testing
