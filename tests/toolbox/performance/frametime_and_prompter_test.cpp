#include <gtest/gtest.h>

#include "engine/text/utf8.h"
#include "support/world_fixture.h"
#include "toolbox/localization/text_prompter.h"
#include "toolbox/performance/frametime_analyzer.h"

namespace dravik {
namespace {

class PromptTest : public testing::WorldTest {
 protected:
  ~PromptTest() override { LocalizationHelper::Clear(); }
};

TEST_F(PromptTest, AnalyserReportsZeroWithoutOneAndCountsFramesWithOne) {
  auto none = FrametimeAnalyzer::GetOutput();
  EXPECT_EQ(none.maxFrameTime, 0);
  EXPECT_EQ(none.averageFrameTime, 0);
  EXPECT_EQ(none.maxGPUTime, 0);
  EXPECT_EQ(none.spikes, 0);

  auto analyzer = Object::Create("Analyser")->Add<FrametimeAnalyzer>();
  auto camera = Object::Create("Camera");
  analyzer->RegisterCamera(camera, [] { return std::optional<double>(2.0); });
  Step(3, 0.010);
  Step(1, 0.070);  // a stutter
  auto out = FrametimeAnalyzer::GetOutput();
  EXPECT_NEAR(out.maxFrameTime, 70, 1e-3);
  EXPECT_NEAR(out.averageFrameTime, 25, 1e-3);
  EXPECT_EQ(out.spikes, 1);
  EXPECT_NEAR(out.maxGPUTime, 2, 1e-9);
}

TEST_F(PromptTest, TypesCodePointsInHalfASecondWithoutMovingTheText) {
  const std::string line = "Ça va, Zoë? Überholen ¡Sí! 速い!";  // 30 code points, 38 bytes
  auto tokens = TextPrompter::TokenizeText(line);
  ASSERT_EQ(tokens.size(), 30u);
  EXPECT_EQ(tokens[0], "Ç");
  EXPECT_EQ(tokens[27], "速");
  EXPECT_EQ(TextPrompter::TokenizeText("<b>x</b><y"), (std::vector<std::string>{"<b>", "x", "</b>", "<", "y"}));

  LocalizationHelper::LoadTable(Language::English, "LINE,\"" + line + "\"\nBOLD,<b>Üb</b>er\nLONE,12<3\n");
  auto object = Object::Create("Dialog");
  auto label = object->Add<TextLocalizedRichText>();
  auto prompter = object->Add<TextPrompter>();
  label->SetTag("LINE");
  EXPECT_TRUE(prompter->Running());
  EXPECT_EQ(prompter->Text(), line);
  EXPECT_EQ(label->LocalizedString(), line);

  auto text = label->TextComponent();
  auto visible = [&] {  // what stands before the transparent tail
    std::string shown = text->GetText();
    return shown.substr(0, shown.find("<color=#00000000>"));
  };
  auto quads = [&] {
    std::vector<std::pair<float, float>> at;
    for (auto& q : text->Layout().quads) at.emplace_back(q.min.x, q.min.y);
    return at;
  };
  EXPECT_EQ(visible(), "");
  auto laidOut = quads();
  ASSERT_FALSE(laidOut.empty());

  Step(4);
  EXPECT_EQ(text::DecodeUtf8(visible()).size(), 5u);
  EXPECT_EQ(visible(), "Ça va");
  EXPECT_EQ(quads(), laidOut) << "the text moved while typing";
  Step(24);
  EXPECT_TRUE(prompter->Running()) << "done before 0.5 s";
  Step(2);  // 0.5 s
  EXPECT_EQ(text->GetText(), line);
  EXPECT_EQ(quads(), laidOut);
  EXPECT_FALSE(prompter->Running());

  // A tag is one token; a revealed open tag is closed before the hidden tail.
  label->SetTag("BOLD");
  Step(1);
  EXPECT_EQ(visible(), "<b>Ü</color>");
  // A skip shows the rest at once.
  prompter->Skip();
  Step(1);
  EXPECT_EQ(text->GetText(), "<b>Üb</b>er");

  // A lone "<" is a step of its own that is laid out only once it is reached.
  label->SetTag("LONE");
  EXPECT_EQ(text->GetText(), "<color=#00000000>123</color>");
  Step(1);  // the first frame reveals two steps
  EXPECT_EQ(text->GetText(), "12<color=#00000000>3</color>");
  Step(1);
  EXPECT_EQ(visible(), "12<</color>");
  prompter->Skip();
  Step(1);
  EXPECT_EQ(text->GetText(), "12<3");
}

}  // namespace
}  // namespace dravik
