/*
 * Drives a text built from letter meshes through its public calls and checks both ways it can
 * draw. When the font manager has letters for the selected language, glyph objects are laid out in
 * a row; otherwise, or when a caller names a font, a rich text label takes over. The fixture
 * supplies one English font and its own preferences, and each test changes text, language, font or
 * active state and looks at which side is in use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/preferences.h"
#include "toolbox/prefs/prefs_value.h"

#include "engine/render/mesh_shapes.h"
#include "support/world_fixture.h"
#include "toolbox/text/text_object_3d.h"

namespace dravik::testing {
namespace {

// Letters g, o, a, b as boxes one unit wide, and a space without a mesh; English only.
std::shared_ptr<FontAsset3DManager> Letters() {
  auto font = std::make_shared<FontAsset3D>();
  std::shared_ptr<const Mesh> box = shapes::Box(Vec3(1));
  // The key is a capital G, yet the rows below expect a glyph for a small g, so they also cover
  // matching across case.
  font->characters = {{U' ', nullptr}, {U'G', box}, {U'o', box}, {U'a', box}, {U'b', box}};
  auto manager = std::make_shared<FontAsset3DManager>();
  // No other language has an entry, which is what sends the Arabic text to the label.
  manager->fontAssets = {{Language::English, font}};
  return manager;
}

class TextObject3DTest : public WorldTest {
 protected:
  // Preferences are put in place before the language is stored. The object starts inactive so that
  // its letters and spacing are set before it first becomes active.
  TextObject3DTest() {
    UsePreferences(&prefs);
    LocalizationHelper::StoreSelectedLanguage(Language::English);
    auto o = Object::CreateInactive("Title");
    text = o->Add<TextObject3D>();
    text->fontAssetManager = Letters();
    text->letterSpacing = 0;
    o->SetActive(true);
  }
  // The body runs before the members are destroyed, so the global pointer is dropped while prefs
  // still exists.
  ~TextObject3DTest() override {
    UsePreferences(nullptr);
    std::filesystem::remove(path);
  }
  // The process id keeps test processes running side by side off each other's file. This must stay
  // declared before prefs, which is built from it.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dravik-text3d-" + std::to_string(::getpid()) + ".json");
  Preferences prefs{path};
  Ref<TextObject3D> text;
};

TEST_F(TextObject3DTest, RowsSkipUnknownLettersAdvanceSpacesAndFitTheirBox) {
  struct Case {
    std::string text;
    float boxWidth, boxHeight;
    size_t glyphs;
    float scale;
  };
  // A box size of 0 means no limit. With spacing 0, "gogo" is four units long, so a box 2 wide
  // gives 2 / 4 = 0.5. The doubled backslash puts a backslash and an n in the text, not a real
  // line break.
  for (auto& c : std::vector<Case>{{"Go!", 0, 0, 2, 1},          // "!" takes no room
                                   {"a b", 0, 0, 2, 1},          // the space advances 0.3
                                   {"gogo", 2, 1, 4, 0.5f},      // advance 4 in a box 2 wide
                                   {"gogogogo", 0, 0, 8, 1},     // no width limit
                                   {"go\\ngo", 0, 0, 4, 1}}) {  // the escaped line break is dropped
    SCOPED_TRACE(c.text);
    text->boxWidth = c.boxWidth;
    text->boxHeight = c.boxHeight;
    text->SetText(c.text);
    // The box fields are assigned directly, so a forced refresh makes sure the checks see a layout
    // made with them.
    text->Refresh(true);
    EXPECT_EQ(text->Glyphs().size(), c.glyphs);
    EXPECT_FLOAT_EQ(text->Scale(), c.scale);
    EXPECT_TRUE(text->RenderText());
  }
  text->SetText("a b");
  // The space has no glyph, so index 1 is the b. One unit for the a plus 0.3 for the space is 1.3;
  // first minus second is positive because the row runs towards -x.
  EXPECT_NEAR(text->Glyphs()[0].localPosition.x - text->Glyphs()[1].localPosition.x, 1.3f, 1e-4f);
  EXPECT_EQ(text->Text(), "a b") << "stored in lower case";
}

TEST_F(TextObject3DTest, ALanguageWithoutLettersUsesTheLabelAndAChangeBackClearsWhatItSet) {
  text->SetText("Go");
  EXPECT_FALSE(text->UseFallback());
  LocalizationHelper::StoreSelectedLanguage(Language::Arabic);
  text->SetText("يلا");
  EXPECT_TRUE(text->UseFallback());
  ASSERT_TRUE(text->FallbackComponent());
  EXPECT_TRUE(text->FallbackComponent()->RightToLeft());
  EXPECT_TRUE(text->Glyphs().empty());
  EXPECT_FALSE(text->RichTextFontOverride().empty());

  LocalizationHelper::StoreSelectedLanguage(Language::English);
  text->SetText("Go");
  EXPECT_FALSE(text->UseFallback());
  EXPECT_TRUE(text->RichTextFontOverride().empty()) << "the fallback's font goes with it";
  EXPECT_EQ(text->Glyphs().size(), 2u) << "letters again, not the label";
  // The label is kept and only its object is switched off, so the pointer stays usable here.
  EXPECT_FALSE(text->FallbackComponent()->Owner().ActiveSelf());

  // A font a caller asked for stays.
  text->SetRichTextFontOverride("serif");
  // English has both letters, so the empty glyph list shows that a caller's font alone selects the
  // label.
  text->SetText("ab");
  EXPECT_TRUE(text->Glyphs().empty());
  EXPECT_EQ(text->RichTextFontOverride(), "serif");
}

TEST_F(TextObject3DTest, TheLabelWaitsForItsObjectToBeActiveAndTakesTheFontAndItsMaterial) {
  auto rim = std::make_shared<Material>(Shader::FromSource("rim", ""), "rim");
  rim->SetColor("_OutlineColor", Color::Rgb(0xff0000));
  rim->SetFloat("_OutlineWidth", 0.1f);
  text->SetRichTextFontOverride("sans-condensed", rim);
  // Hidden before the text is set, so the label is made while it can't yet take its content.
  text->Owner().SetActive(false);
  text->SetText("Go");
  auto fallback = text->FallbackComponent();
  ASSERT_TRUE(fallback);
  auto label = fallback->TextComponent();
  EXPECT_TRUE(fallback->ContentDeferred());
  EXPECT_FALSE(label->Enabled()) << "off while its object is hidden";

  text->Owner().SetActive(true);
  // The deferred content is checked after a frame has run, unlike the change further down, which
  // needs none.
  Step();
  EXPECT_FALSE(fallback->ContentDeferred());
  EXPECT_TRUE(label->Enabled());
  EXPECT_EQ(label->style.font, "sans-condensed");
  EXPECT_EQ(label->style.outlineColor, Color::Rgb(0xff0000));
  // The material's outline width is a share of the font size, not an absolute width.
  EXPECT_FLOAT_EQ(label->style.outlineWidth, label->style.size * 0.1f);

  // Without a material the label keeps its own thin rim.
  text->SetRichTextFontOverride("sans-condensed");
  // The override now has no material, so the earlier rim of 0.1 must not linger.
  text->SetText("Gob");
  EXPECT_FALSE(fallback->ContentDeferred()) << "applied at once while active";
  EXPECT_FLOAT_EQ(label->style.outlineWidth, label->style.size * RichTextFallback::OUTLINE_SHARE);
}

}  // namespace
}  // namespace dravik::testing
