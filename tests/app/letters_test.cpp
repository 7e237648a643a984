// The content's 3D headline letters: every letter and digit of the English texts has a model, and a
// title built from them fits its box as the race's drift signs use it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/start_up.h"
#include "engine/core/preferences.h"
#include "engine/render/model.h"
#include "support/world_fixture.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/text/font_asset_3d_authoring.h"

namespace dravik::testing {
namespace {

class HeadlineLettersTest : public WorldTest {
 protected:
  HeadlineLettersTest() {
    UsePreferences(&prefs);
    LocalizationHelper::StoreSelectedLanguage(Language::English);
  }
  ~HeadlineLettersTest() override {
    UsePreferences(nullptr);
    std::filesystem::remove(path);
  }
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dravik-letters-" + std::to_string(::getpid()) + ".json");
  Preferences prefs{path};
};

TEST_F(HeadlineLettersTest, EnglishHasEveryLetterAndDigitAndATitleFitsItsBox) {
  auto model = LoadModel(ContentDir() / (std::string(letter_sets::HEADLINE_ADDRESS) + ".gltf"), "headline");
  auto source = FontAsset3DSource::FromModel(model);
  ASSERT_TRUE(source);
  std::u32string wanted = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?-.";
  for (char32_t c : wanted) {
    auto it = std::find_if(source->font.characters.begin(), source->font.characters.end(),
                           [&](const auto& item) { return item.letter == c; });
    ASSERT_NE(it, source->font.characters.end()) << static_cast<char>(c);
    ASSERT_TRUE(it->mesh) << static_cast<char>(c);
    EXPECT_EQ(it->mesh->SubMeshCount(), 2) << "face and rim";
    // Every letter reads along -x from its origin and stands from the baseline to the cap height; only
    // its rim and the corners of slanted strokes reach a little past (a tenth of a metre at most).
    auto bounds = it->mesh->LocalBounds();
    EXPECT_LE(bounds.Max().x, 0.1f) << static_cast<char>(c);
    EXPECT_GE(bounds.Min().z, -source->font.fontHeight - 0.1f) << static_cast<char>(c);
    EXPECT_LE(bounds.Max().z, 0.1f) << static_cast<char>(c);
  }
  EXPECT_EQ(source->font.characters[0].mesh, nullptr);  // the space
  EXPECT_EQ(FontAsset3DSource::Languages(model), std::vector<Language>{Language::English});

  letter_sets::Install(model);
  auto title = Object::Create("Title")->Add<TextObject3D>();
  title->fontAssetManager = letter_sets::Shared();
  title->boxWidth = 8;
  title->boxHeight = 1.2f;
  title->SetText("Swipe left to drift!");
  EXPECT_FALSE(title->UseFallback());
  EXPECT_EQ(title->Glyphs().size(), 17u);  // the spaces take room but draw nothing
  EXPECT_LE(title->Scale(), 1.0f);
  letter_sets::Clear();
}

}  // namespace
}  // namespace dravik::testing
