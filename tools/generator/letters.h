// The 3D headline letters from their description in content/generate/letters.json: one model whose root
// node holds a child node per glyph, named by its one character, so that the game finds each letter's
// model by its name. Each glyph is drawn from its strokes as square-capped bars with a darker rim just
// behind (the second part of its mesh, for the outline material). The root's extras carry the glyph
// order, the metrics and the languages the set can spell.
#pragma once

#include <filesystem>
#include <string>

namespace dravik::kit {

// Writes <address>.gltf for a "letters" item (its generate-file item as JSON text).
void MakeLetters(const std::string& itemJson, const std::filesystem::path& out);

}  // namespace dravik::kit
