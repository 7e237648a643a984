// How a letter set is made from its authoring models, and read from a letter model's nodes.
#include <gtest/gtest.h>

#include "engine/render/mesh_shapes.h"
#include "toolbox/text/font_asset_3d_authoring.h"

namespace dravik::testing {
namespace {

// UpdateFont builds one table entry per character of glyphs, in that order, and takes kernings
// from the table it replaces.
TEST(FontAsset3DAuthoring, TheTableFollowsTheGlyphOrderKeepsKerningsAndLaterModelsWin) {
  std::shared_ptr<const Mesh> small = shapes::Box(Vec3(1)), big = shapes::Box(Vec3(2));
  FontAsset3DSource source;
  // "b" appears in both source models, once small and once big, to show which wins; "c" brings its
  // own scale.
  source.sourceModels = {{{{"a", small}, {"b", small}}}, {{{"b", big}, {"c", small, Vec3(2)}}}};
  source.glyphs = U" abcd";
  source.font.characters = {{U'b', nullptr, 0.25f}, {U'b', nullptr, 0.5f}};  // the first kerning counts
  source.UpdateFont();
  const auto& table = source.font.characters;
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0].letter, U' ');
  EXPECT_EQ(table[0].mesh, nullptr);  // the space model has none
  EXPECT_EQ(table[1].letter, U'a');
  EXPECT_EQ(table[2].mesh, big);  // the later source model replaces the earlier one
  EXPECT_FLOAT_EQ(table[2].kerning, 0.25f);
  EXPECT_EQ(table[3].modelScale, Vec3(2));
  // The entry is kept although it is empty, so the table stays as long as the glyph order.
  EXPECT_EQ(table[4].letter, 0u);  // "d" is in no model: an empty entry
  EXPECT_FLOAT_EQ(source.kerningDict.at(U'b'), 0.25f);

  // With no glyph order the characters come from the table: space, a, b and c count, the empty
  // entry does not. The call also writes them back to glyphs.
  source.glyphs.clear();
  EXPECT_EQ(source.GetCurrentCharacters(), "Count: 4, Current characters:  abc");
  EXPECT_EQ(source.glyphs, U" abc");
}

TEST(FontAsset3DAuthoring, ALetterModelGivesItsLanguagesASetAndAModelWithoutOrderNone) {
  Model model;
  model.name = "headline";
  ModelMesh mesh{shapes::Box(Vec3(0.4f, 0.15f, 0.65f)), {}};
  model.meshes = {mesh};
  // Children and parents are indices into model.nodes, so the order of that list matters.
  ModelNode root{.name = "Letters", .children = {1, 2}};
  root.extras = *Json::Parse(R"({"glyphs": " GO", "fontHeight": 0.7, "fontOverrideKerning": 0.2,
                                 "kerning": {"O": 0.05}, "languages": ["en", "xx"]})");
  model.nodes = {root, {.name = "G", .parent = 0, .mesh = 0}, {.name = "O", .parent = 0, .mesh = 0}};
  model.roots = {0};
  auto source = FontAsset3DSource::FromModel(model);
  ASSERT_TRUE(source);
  EXPECT_FLOAT_EQ(source->font.fontHeight, 0.7f);
  EXPECT_FLOAT_EQ(source->font.fontOverrideKerning, 0.2f);
  // The order " GO" gives three entries, although the space has no node of its own.
  ASSERT_EQ(source->font.characters.size(), 3u);
  EXPECT_EQ(source->font.characters[1].letter, U'G');
  EXPECT_FLOAT_EQ(source->font.characters[2].kerning, 0.05f);
  // "xx" is not a known language code and is left out without failing the model.
  EXPECT_EQ(FontAsset3DSource::Languages(model), std::vector<Language>{Language::English});

  letter_sets::Install(model);
  // The pointer is taken once and used again after Clear, which shows that Clear empties the
  // shared set itself.
  auto shared = letter_sets::Shared();
  EXPECT_TRUE(shared->GetFontAsset(Language::English));
  EXPECT_FALSE(shared->GetFontAsset(Language::Arabic));
  letter_sets::Clear();
  EXPECT_FALSE(shared->GetFontAsset(Language::English));

  // Without the extras there is no glyph order, so no set is made and the error begins with the
  // model's name.
  model.nodes[0].extras = Json();
  std::string error;
  EXPECT_FALSE(FontAsset3DSource::FromModel(model, &error));
  EXPECT_EQ(error, "headline: the root names no glyph order");
}

}  // namespace
}  // namespace dravik::testing
