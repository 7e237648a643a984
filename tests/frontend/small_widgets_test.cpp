// The small menu widgets: web pictures against a scripted server (late answers, failures, repeats and
// addresses that are not the web's), the value slider and the page dots.
#include <gtest/gtest.h>

#include "engine/render/image_io.h"
#include "engine/ui/rect.h"
#include "frontend/widgets/dot_page_indicator.h"
#include "frontend/widgets/value_slider.h"
#include "frontend/widgets/web_image.h"
#include "frontend_fixture.h"
#include "online/online_fixture.h"

namespace dravik::testing {
namespace {

std::string Png(int w, int h) {
  auto bytes = EncodePng(Image(w, h));
  return {bytes.begin(), bytes.end()};
}

class WebImageTest : public OnlineTest {
 protected:
  WebImageTest() {
    Script("/pics/small.png", {[](const Recorded&, Reply& res) { res.SetContent(Png(2, 2), "image/png"); }});
    Script("/pics/large.png", {[](const Recorded&, Reply& res) { res.SetContent(Png(4, 4), "image/png"); }});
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
    image->DownloadImage(url, "TEST", Callback<bool>([this](bool ok) { reports.push_back(ok); }));
  }
  void Settle() { ASSERT_TRUE(RunUntil([&] { return manager->QueueSize() == 0 && image->DownloadFinished(); })); }
  int ShownWidth() const { return raw->GetTexture() ? raw->GetTexture()->Width() : 0; }

  Ref<ui::RawImage> raw;
  Ref<WebImage> image;
  std::vector<bool> reports;
};

TEST_F(WebImageTest, OnlyTheLatestRequestWritesAndARepeatShowsAgainWithoutAFetch) {
  Ask(Url("pics/large.png"));
  Ask(Url("pics/small.png"));
  Settle();
  RunFor(0.3);
  EXPECT_EQ(ShownWidth(), 2) << "the earlier picture, answered late, does not overwrite the later one";
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(image->Type(), WebImage::ImageType::Texture);

  auto fetches = Received("/pics/small.png").size();
  Ask(Url("pics/small.png"));
  EXPECT_EQ(reports, (std::vector<bool>{true, true}));
  EXPECT_EQ(image->Type(), WebImage::ImageType::Texture);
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
    EXPECT_EQ(image->CurrentRawUrl(), "");
    auto fetches = Received(std::string("/") + path).size();
    Ask(Url(path));
    Settle();
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    if (sentAgain) EXPECT_GT(Received(std::string("/") + path).size(), fetches);
  }
}

TEST_F(WebImageTest, OtherSchemesAndEmptyAddressesFetchNothing) {
  ClearReceived();
  for (std::string url : {"", "httpx://127.0.0.1/pics/small.png", "http:/pics/small.png"}) {
    SCOPED_TRACE(url);
    reports.clear();
    Ask(url);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(image->DownloadFinished());
  }
  RunFor(0.3);
  EXPECT_TRUE(Received().empty());
}

TEST_F(WebImageTest, ADestroyedWidgetHearsNothing) {
  Ask(Url("pics/small.png"));
  Object::Destroy(image->OwnerRef());
  RunFor(1);
  EXPECT_TRUE(reports.empty());
}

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
  dots->dotRow = o;
  dots->proto_Dot = [](Ref<Object> parent) { return Object::Create("Dot", parent)->Add<ui::Image>(); };
  auto left = Object::Create("Left", o), right = Object::Create("Right", o);
  dots->arrowLeft = left->Add<ui::Image>();
  dots->arrowRight = right->Add<ui::Image>();
  left->Add<ui::Button>();
  right->Add<ui::Button>();
  dots->buttonLeft = left->Add<UIButtonData>();
  dots->buttonRight = right->Add<UIButtonData>();
  Step();

  dots->Initialize(1);
  EXPECT_EQ(dots->DotCount(), 1);
  EXPECT_FLOAT_EQ(dots->arrowLeft->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(dots->arrowRight->GetColor().a, 0.5f);
  EXPECT_FALSE(left->Get<ui::Button>()->Interactable());
  EXPECT_FALSE(right->Get<ui::Button>()->Interactable());

  dots->Initialize(3);
  Step();
  EXPECT_EQ(dots->DotCount(), 3);
  dots->SetPage(1);
  EXPECT_EQ(dots->Dots()[1]->GetColor(), dots->colorDotActive);
  EXPECT_EQ(dots->Dots()[0]->GetColor(), dots->colorDotInactive);
  EXPECT_FLOAT_EQ(dots->arrowLeft->GetColor().a, 1.0f);
  EXPECT_TRUE(left->Get<ui::Button>()->Interactable());
  EXPECT_TRUE(right->Get<ui::Button>()->Interactable());
  dots->SetPage(7);
  EXPECT_EQ(dots->Page(), 7);
  EXPECT_EQ(dots->Dots()[1]->GetColor(), dots->colorDotActive) << "out of range only stores the index";
}

}  // namespace
}  // namespace dravik::testing
