// How a language's 3D letter set is made: from authoring models whose children are letter models,
// each named by its one character, and the glyph order, UpdateFont builds the letter table that text
// objects read (entry 0 is the space); GetCurrentCharacters reads the order back from the table. The
// game's sets come from letter models of the content: a model whose root names its glyph order,
// metrics and languages in its extras, and has one child a glyph.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/model.h"
#include "toolbox/text/text_object_3d.h"

namespace dravik {

struct FontAsset3DSource {
  // One letter model: its name (the character), mesh and placement within its authoring model.
  struct LetterModel {
    std::string name;
    std::shared_ptr<const Mesh> mesh;  // none: a space
    Vec3 scale{1};
    Quat rotation{1, 0, 0, 0};
  };
  struct SourceModel {
    std::vector<LetterModel> children;
  };

  LetterModel spaceCharacter;          // entry 0 of the table
  std::vector<SourceModel> sourceModels;
  std::u32string glyphs;               // the characters of the table, in order
  std::map<char32_t, float> kerningDict;  // rebuilt by UpdateFont
  FontAsset3D font;                    // the table and the metrics text objects read

  // Rebuilds the table from the source models, in the order of `glyphs`, keeping each letter's kerning;
  // logs each character (but the space) that no source model holds.
  void UpdateFont();
  // Rebuilds `glyphs` from the table's letters and logs their count, the letters and the kernings.
  std::string GetCurrentCharacters();

  // A set from letter models: the children of the model's first root, named by their characters,
  // with the order, metrics and kernings of the root's extras. None, with the reason, when the model
  // holds no such root.
  static std::optional<FontAsset3DSource> FromModel(const Model& model, std::string* error = nullptr);
  // The languages the root's extras name ("en", ...); unknown codes are left out.
  static std::vector<Language> Languages(const Model& model);
};

// The game's letter sets for every language that has one: an empty manager until the letter models
// have loaded (texts show the flat label until then), shared by every 3D text.
namespace letter_sets {
inline constexpr const char* HEADLINE_ADDRESS = "fonts3d/headline";
std::shared_ptr<const FontAsset3DManager> Shared();
// Fills the shared manager from a loaded letter model (again: replaces it).
void Install(const Model& model);
// Empties it (the end of a run).
void Clear();
}  // namespace letter_sets

}  // namespace dravik
