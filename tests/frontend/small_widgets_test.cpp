// The small menu widgets: web pictures against a scripted server (late answers, failures, repeats and
// addresses that are not the web's), the value slider and the page dots.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/image_io.h"
#include "engine/ui/rect.h"
#include "frontend/ui/slanted_image.h"
#include "frontend/widgets/dot_page_indicator.h"
#include "frontend/widgets/max_width.h"
#include "frontend/widgets/perk_item.h"
#include "frontend/widgets/text_bg.h"
#include "frontend/widgets/ui_dropdown.h"
#include "frontend/widgets/value_slider.h"
#include "frontend/widgets/web_image.h"
#include "frontend_fixture.h"
#include "online/online_fixture.h"

namespace dravik::testing {
namespace {

// The pictures are blank and differ only in size, so a test recognises one by its width: 2 for the
// small one and 4 for the large one.
std::string Png(int w, int h) {
  auto bytes = EncodePng(Image(w, h));
  return {bytes.begin(), bytes.end()};
}

// Scripts four addresses on the test server, two good pictures and two kinds of failure, and gives
// the widget a raw image to write into.
class WebImageTest : public OnlineTest {
 protected:
  WebImageTest() {
    Script("/pics/small.png", {[](const Recorded&, Reply& res) { res.SetContent(Png(2, 2), "image/png"); }});
    Script("/pics/large.png", {[](const Recorded&, Reply& res) { res.SetContent(Png(4, 4), "image/png"); }});
    // This answer arrives as a PNG by its content type but cannot be decoded, so the fetch works
    // and the picture fails. The missing one below fails in the fetch itself.
    Script("/pics/broken.png", {[](const Recorded&, Reply& res) { res.SetContent("not a picture", "image/png"); }});
    Script("/pics/missing.png", {[](const Recorded&, Reply& res) { res.status = 404; }});
    auto o = Object::Create("Picture");
    o->Add<ui::Rect>()->SetSizeDelta({400, 200});
    raw = o->Add<ui::RawImage>();
    image = o->Add<WebImage>();
    image->rawTarget = raw;
    LogInFully();
    PlugPopups();
  }
  // Asks for the picture and records each report.
  void Ask(const std::string& url) {
    // The callback writes into the fixture, so every report of a test collects in one list, in
    // order of arrival.
    image->DownloadImage(url, "TEST", Callback<bool>([this](bool ok) { reports.push_back(ok); }));
  }
  // Waits for the request queue as well as the widget, since either may finish first. A failed
  // ASSERT leaves only this function, so the test itself goes on after a timeout.
  void Settle() { ASSERT_TRUE(RunUntil([&] { return manager->QueueSize() == 0 && image->DownloadFinished(); })); }
  // No texture reads as 0, a width none of the scripted pictures has.
  int ShownWidth() const { return raw->GetTexture() ? raw->GetTexture()->Width() : 0; }

  Ref<ui::RawImage> raw;
  Ref<WebImage> image;
  std::vector<bool> reports;
};

TEST_F(WebImageTest, OnlyTheLatestRequestWritesAndARepeatShowsAgainWithoutAFetch) {
  Ask(Url("pics/large.png"));
  // The second request is made without waiting for the first, so both are under way and the first
  // is out of date.
  Ask(Url("pics/small.png"));
  Settle();
  // The extra time lets a late answer to the first request arrive and do its damage, if it could.
  RunFor(0.3);
  EXPECT_EQ(ShownWidth(), 2) << "the earlier picture, answered late, does not overwrite the later one";
  // Two requests but a single report: the one that was replaced does not even report a failure.
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(image->Type(), WebImage::ImageType::Texture);

  // The count is taken before the repeat, and the report is checked right after it with no wait,
  // so the repeat has to be answered inside the call.
  auto fetches = Received("/pics/small.png").size();
  Ask(Url("pics/small.png"));
  EXPECT_EQ(reports, (std::vector<bool>{true, true}));
  EXPECT_EQ(image->Type(), WebImage::ImageType::Texture);
  // A fetch would need time to reach the server, so the count is compared only after a pause.
  RunFor(0.3);
  EXPECT_EQ(Received("/pics/small.png").size(), fetches);
}

TEST_F(WebImageTest, FailuresReportFalseAndAreFetchedAgainNextTime) {
  // A failed fetch is sent again; an unreadable picture may come back from its stored copy.
  for (auto [path, sentAgain] : {std::pair{"pics/missing.png", true}, std::pair{"pics/broken.png", false}}) {
    SCOPED_TRACE(path);
    reports.clear();
    Ask(Url(path));
    Settle();
    EXPECT_EQ(reports, std::vector<bool>{false});
    // The address is forgotten after a failure; if it were kept, the next request for it would
    // look like a repeat of a picture already shown.
    EXPECT_EQ(image->CurrentRawUrl(), "");
    auto fetches = Received(std::string("/") + path).size();
    Ask(Url(path));
    Settle();
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    // Only the missing picture has to reach the server a second time. For the broken one either
    // outcome passes, and the second false report is what counts.
    if (sentAgain) EXPECT_GT(Received(std::string("/") + path).size(), fetches);
  }
}

TEST_F(WebImageTest, OtherSchemesAndEmptyAddressesFetchNothing) {
  // Forgets the requests made so far, such as those of the log-in, so that the empty list at the
  // end speaks for these addresses alone.
  ClearReceived();
  // An empty address, a scheme that merely begins with http, and the right scheme with one slash
  // too few: a check on the first four letters would let the last two through.
  for (std::string url : {"", "httpx://127.0.0.1/pics/small.png", "http:/pics/small.png"}) {
    SCOPED_TRACE(url);
    reports.clear();
    Ask(url);
    // The failure is reported inside the call, as nothing has been run since.
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(image->DownloadFinished());
  }
  RunFor(0.3);
  EXPECT_TRUE(Received().empty());
}

TEST_F(WebImageTest, ADestroyedWidgetHearsNothing) {
  Ask(Url("pics/small.png"));
  // The widget goes while its request is still under way. The list belongs to the fixture and
  // outlives it, so a late report would be seen there.
  Object::Destroy(image->OwnerRef());
  RunFor(1);
  EXPECT_TRUE(reports.empty());
}

// Holds no state of its own and groups the tests of widgets that need no server.
class SmallWidgetsTest : public FrontendTest {};

TEST_F(SmallWidgetsTest, ValueSliderShowsValueOverMaximumAndZeroForAnEmptyMaximum) {
  struct Case {
    int value, max;
    float fraction;
    const char* text;
  };
  auto o = Object::Create("Slider", root);
  o->Add<ui::Rect>();
  auto value = o->Add<ValueSlider>();
  value->slider = o->Add<ui::Slider>();
  value->textValue = Object::Create("Text", o)->Add<ui::Text>();
  // The last two cases have a maximum of 0, where a plain division would give no usable number.
  // The bar stands at 0 while the text keeps the numbers as given, so 2 of 0 reads "2 / 0".
  for (auto c : {Case{3, 10, 0.3f, "3 / 10"}, Case{10, 10, 1, "10 / 10"}, Case{0, 0, 0, "0 / 0"}, Case{2, 0, 0, "2 / 0"}}) {
    SCOPED_TRACE(c.text);
    value->Set(c.value, c.max);
    EXPECT_FLOAT_EQ(value->slider->Value(), c.fraction);
    EXPECT_EQ(value->textValue->GetText(), c.text);
  }
}

TEST_F(SmallWidgetsTest, PageDotsLightTheCurrentPageAndDimTheArrowsAtTheEnds) {
  auto o = Object::Create("Dots", root);
  auto dots = o->Add<DotPageIndicator>();
  // The dots go into the same object that holds the two arrows, so the dot count must not include
  // its other children.
  dots->dotRow = o;
  // The indicator makes each dot through this function, so the test decides what a dot is; it
  // needs an image for its colour.
  dots->proto_Dot = [](Ref<Object> parent) { return Object::Create("Dot", parent)->Add<ui::Image>(); };
  auto left = Object::Create("Left", o), right = Object::Create("Right", o);
  dots->arrowLeft = left->Add<ui::Image>();
  dots->arrowRight = right->Add<ui::Image>();
  left->Add<ui::Button>();
  right->Add<ui::Button>();
  dots->buttonLeft = left->Add<UIButtonData>();
  dots->buttonRight = right->Add<UIButtonData>();
  Step();

  // A single page is the first and the last at once, so both arrows are dimmed to half and neither
  // can be pressed.
  dots->Initialize(1);
  EXPECT_EQ(dots->DotCount(), 1);
  EXPECT_FLOAT_EQ(dots->arrowLeft->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(dots->arrowRight->GetColor().a, 0.5f);
  EXPECT_FALSE(left->Get<ui::Button>()->Interactable());
  EXPECT_FALSE(right->Get<ui::Button>()->Interactable());

  dots->Initialize(3);
  Step();
  EXPECT_EQ(dots->DotCount(), 3);
  // Page 1 of 0 to 2 is the one in the middle, so both arrows work. The other dots have to go back
  // to the inactive colour.
  dots->SetPage(1);
  EXPECT_EQ(dots->Dots()[1]->GetColor(), dots->colorDotActive);
  EXPECT_EQ(dots->Dots()[0]->GetColor(), dots->colorDotInactive);
  EXPECT_FLOAT_EQ(dots->arrowLeft->GetColor().a, 1.0f);
  EXPECT_TRUE(left->Get<ui::Button>()->Interactable());
  EXPECT_TRUE(right->Get<ui::Button>()->Interactable());
  // There is no dot 7. The index is kept as given, without clamping, and the dots stay as they
  // were for page 1.
  dots->SetPage(7);
  EXPECT_EQ(dots->Page(), 7);
  EXPECT_EQ(dots->Dots()[1]->GetColor(), dots->colorDotActive) << "out of range only stores the index";
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

TEST_F(SmallWidgetsTest, ASlantedImageShearsAboutItsPivot) {
  auto o = Object::Create("Slanted", root);
  auto r = o->Add<ui::Rect>();
  r->SetSizeDelta({100, 50});
  auto image = o->Add<ui::Image>();
  auto slant = o->Add<SlantedImage>();
  Step();
  // The mesh is read anew on each call, since the angles change between calls and a kept copy
  // would show the old shape.
  auto corners = [&] {
    std::vector<Vec2> p;
    for (auto& v : image->Mesh().vertices) p.push_back(v.position);
    return p;
  };
  auto plain = corners();
  // The smallest x and y below are taken from exactly four corners, so any other mesh stops the
  // test.
  ASSERT_EQ(plain.size(), 4u);
  struct Case {
    float x, y;
    Vec2 pivot;
  };
  // Shear along x about the centre, along x about the bottom edge, along y about the left edge,
  // and an angle so small that it must change nothing.
  for (auto c : {Case{45, 0, {0.5f, 0.5f}}, Case{45, 0, {0.5f, 0}}, Case{0, 45, {0, 0.5f}}, Case{0.00001f, 0, {0.5f, 0.5f}}}) {
    slant->skewXAngle = c.x;
    slant->skewYAngle = c.y;
    slant->skewPivot = c.pivot;
    auto bent = corners();
    for (size_t i = 0; i < plain.size(); ++i) {
      float tx = c.x > 1 ? 1.0f : 0.0f, ty = c.y > 1 ? 1.0f : 0.0f;  // tan 45 = 1; a tiny angle adds nothing
      Vec2 p = plain[i];
      // The pivot is a fraction of the rectangle, so it is measured from the lowest x and y of the
      // plain corners.
      float x0 = std::min({plain[0].x, plain[1].x, plain[2].x, plain[3].x});
      float y0 = std::min({plain[0].y, plain[1].y, plain[2].y, plain[3].y});
      // At 45 degrees a corner moves sideways by its height above the pivot. With the pivot at the
      // centre of the 50 high image the top edge moves by 50 - 25 = 25 and the bottom edge by -25;
      // with the pivot at the bottom, the top moves by 50 and the bottom stays.
      EXPECT_NEAR(bent[i].x, p.x + tx * (p.y - y0 - c.pivot.y * 50), 1e-3) << c.x << " " << i;
      // The same the other way round: with the pivot on the left edge, the right edge of the 100
      // wide image rises by 100 and the left edge stays.
      EXPECT_NEAR(bent[i].y, p.y + ty * (p.x - x0 - c.pivot.x * 100), 1e-3) << c.y << " " << i;
    }
  }
  // The tiny angle of the last case is still set, so even 50 units from the pivot the shift is
  // nearly nothing.
  EXPECT_NEAR(slant->GetSkewX(50), 0, 1e-3);
}

TEST_F(SmallWidgetsTest, AFoldOutStartsClosedAndItsButtonTogglesIt) {
  auto o = Object::Create("Fold", root);
  // The object is inactive while its parts are put together, so the widget first wakes with its
  // images and content already set.
  o->SetActive(false);
  o->Add<ui::Rect>()->SetSizeDelta({400, 100});
  o->Add<ui::Image>();
  auto button = o->Add<ui::Button>();
  auto fold = o->Add<UIDropdown>();
  fold->imageOpen = Object::Create("Open", o)->Add<ui::Image>();
  fold->imageClosed = Object::Create("Closed", o)->Add<ui::Image>();
  // The content hangs under the root and not under the fold-out, so hiding the fold-out does not
  // hide it by inheritance.
  fold->content = Object::Create("Content", root);
  o->SetActive(true);
  EXPECT_FALSE(fold->IsOpen());
  EXPECT_FALSE(fold->content->ActiveSelf());
  EXPECT_TRUE(fold->imageClosed->Enabled());
  (*button->onClick)();
  EXPECT_TRUE(fold->IsOpen());
  EXPECT_TRUE(fold->content->ActiveSelf());
  EXPECT_TRUE(fold->imageOpen->Enabled());
  EXPECT_FALSE(fold->imageClosed->Enabled());
  // Shown again, it keeps its state and its button toggles once.
  o->SetActive(false);
  o->SetActive(true);
  (*button->onClick)();
  // If being shown again had hooked up the button a second time, one press would toggle twice and
  // leave it open.
  EXPECT_FALSE(fold->IsOpen());

  // Opened before it was first shown, it starts open.
  auto early = Object::Create("Early", root);
  early->SetActive(false);
  auto open = early->Add<UIDropdown>();
  open->content = Object::Create("Content", root);
  // This one has no images and no button, so opening it must also work without them, and the first
  // activation must not reset it to closed.
  open->SetOpen(true);
  early->SetActive(true);
  EXPECT_TRUE(open->content->ActiveSelf());
}

TEST_F(SmallWidgetsTest, TextHoldersPerkTextsAndWidthCaps) {
  // The holder writes into what its children carry, and reads the label first.
  auto plate = Object::Create("Plate", root);
  plate->Add<ui::Rect>();
  auto holder = plate->Add<TextBG>();
  // With no text below it the holder reports no value, which is not the same as an empty text.
  EXPECT_EQ(holder->Text(), std::nullopt);
  auto label = Object::Create("Label", plate)->Add<ui::Text>();
  auto bare = Object::Create("Bare", root);
  bare->Add<ui::Rect>();
  auto bareHolder = bare->Add<TextBG>();
  // The label is added after the holder, so the holder has to find it when it is written to and
  // not only when it is created.
  auto bareLabel = Object::Create("Label", bare)->Add<ui::Text>();
  bareHolder->SetText("12:00");
  EXPECT_EQ(bareLabel->GetText(), "12:00");
  EXPECT_EQ(bareHolder->Text(), "12:00");
  auto keyed = label->Owner().Add<TextLocalized>();
  auto keyedHolder = Object::Create("Keyed", root)->Add<TextBG>();
  auto keyedLabel = Object::Create("Label", keyedHolder->OwnerRef())->Add<ui::Text>();
  auto keyedText = keyedLabel->Owner().Add<TextLocalized>();
  // This label also carries a localised text, so the holder sets the string as its key. On the
  // plain label above the string was written out as it stood.
  keyedHolder->SetText("GENERAL_CLOSE");
  EXPECT_EQ(keyedText->Key(), "GENERAL_CLOSE");
  (void)keyed;

  auto perk = Object::Create("Perk", root);
  perk->SetActive(false);
  auto item = perk->Add<UIPerkItem>();
  item->textTitle = Object::Create("Title", perk)->Add<ui::Text>()->Owner().Add<TextLocalized>();
  item->textDescription = Object::Create("Text", perk)->Add<ui::Text>()->Owner().Add<TextLocalized>();
  // The item is inactive when it is filled, and Initialize itself switches it on, so a caller need
  // not do so.
  item->Initialize("PERK_T", "PERK_D", 15);
  EXPECT_TRUE(perk->ActiveSelf());
  EXPECT_EQ(item->Title()->Key(), "PERK_T");
  EXPECT_EQ(item->Description()->Key(), "PERK_D");

  // The cap holds the text to its width only once it is wider than the width and the margin.
  for (auto [width, capped] : {std::pair{500.0f, false}, std::pair{601.0f, true}}) {
    auto cap = Object::Create("Cap", root);
    cap->SetActive(false);
    auto rect = cap->Add<ui::Rect>();
    rect->SetSizeDelta({width, 60});
    auto element = cap->Add<ui::LayoutElement>();
    // The preferred width is the cap. Text of 500 just fits and leaves the element off; 601 is
    // past the cap and its margin and turns it on.
    element->preferredWidth = 500;
    auto max = cap->Add<MaxWidth>();
    max->textTransform = rect;
    max->layoutElement = element;
    // Switching the object on comes last, because the width is judged then and needs the text's
    // rectangle and the layout element.
    cap->SetActive(true);
    EXPECT_EQ(element->Enabled(), capped) << width;
  }
}

}  // namespace
}  // namespace dravik::testing
