/*
 * Turns a loaded model into a letter table and publishes it to the 3D texts. Install runs
 * FromModel, which gathers the glyph order, metrics, kernings and letter meshes of the first root
 * and lets UpdateFont assemble the table. The finished font then goes into one shared manager
 * under the languages the root lists. A model that FromModel rejects leaves the manager as it was
 * and logs a warning. The manager has no lock, so filling, clearing and reading it must not
 * overlap.
 */
#include "toolbox/text/font_asset_3d_authoring.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/text/utf8.h"
#include "toolbox/core/logs.h"

namespace dravik {
namespace {

std::string Utf8(char32_t c) {
  std::string out;
  text::AppendUtf8(out, c);
  return out;
}

// Created on first use and never replaced. Install and Clear change its contents in place, so
// whoever holds the pointer from Shared sees later sets without asking again.
std::shared_ptr<FontAsset3DManager>& SharedManager() {
  static auto manager = std::make_shared<FontAsset3DManager>();
  return manager;
}

}  // namespace

void FontAsset3DSource::UpdateFont() {
  kerningDict.clear();
  // Kernings live in the table itself, so they are saved here before the new table overwrites it.
  // If a letter occurs twice, try_emplace keeps the first kerning.
  for (auto& item : font.characters) kerningDict.try_emplace(item.letter, item.kerning);
  std::vector<FontAsset3D::CharItem> table(glyphs.size());
  // Slot 0 starts as the space with no kerning. The loop below visits it too, so a child named by
  // the first glyph replaces it.
  if (!table.empty()) table[0] = {U' ', spaceCharacter.mesh, 0, spaceCharacter.scale, spaceCharacter.rotation};
  for (size_t i = 0; i < glyphs.size(); ++i) {
    char32_t c = glyphs[i];
    std::string name = Utf8(c);
    bool found = false;
    // The search does not stop at a match: with two children of the same name, the one visited
    // last fills the slot. A slot without a match keeps letter 0, which marks it as empty for the
    // readers of the table.
    for (auto& source : sourceModels)
      for (auto& child : source.children) {
        if (child.name != name) continue;
        auto kerning = kerningDict.find(c);
        table[i] = {c, child.mesh, kerning != kerningDict.end() ? kerning->second : 0.0f, child.scale, child.rotation};
        found = true;
      }
    if (!found && i != 0) Log::Info(Logs::GENERAL, "<color=yellow>Char '{}' not found</color>", name);
  }
  font.characters = std::move(table);
}

std::string FontAsset3DSource::GetCurrentCharacters() {
  // Empty slots are dropped from the order, so if one of five slots is empty, glyphs ends with
  // four characters and the next UpdateFont builds a table of four.
  glyphs.clear();
  for (auto& item : font.characters)
    if (item.letter != 0) glyphs += item.letter;  // an entry no model filled holds no letter
  std::string letters, kernings;
  for (char32_t c : glyphs) letters += Utf8(c);
  for (auto& item : font.characters)
    if (item.kerning != 0) kernings += fmt::format("{} {}, ", Utf8(item.letter), item.kerning);
  std::string line = fmt::format("Count: {}, Current characters: {}", glyphs.size(), letters);
  Log::Info(Logs::GENERAL, "{}", line);
  Log::Info(Logs::GENERAL, "Current kernings: {}", kernings);
  return line;
}

std::optional<FontAsset3DSource> FontAsset3DSource::FromModel(const Model& model, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<FontAsset3DSource> {
    if (error) *error = model.name + ": " + why;
    return std::nullopt;
  };
  if (model.roots.empty()) return fail("no root node");
  const auto& root = model.nodes.at(static_cast<size_t>(model.roots.front()));
  const Json& extras = root.extras;
  auto* order = extras.IsObject() ? extras.Find("glyphs") : nullptr;
  if (!order || !order->GetString()) return fail("the root names no glyph order");
  FontAsset3DSource source;
  source.glyphs = text::DecodeUtf8(*order->GetString());
  auto read = [&](std::string_view key, float fallback) {
    auto* v = extras.Find(key);
    auto number = v ? v->GetDouble() : std::nullopt;
    return number ? static_cast<float>(*number) : fallback;
  };
  source.font.fontHeight = read("fontHeight", source.font.fontHeight);
  source.font.fontDepth = read("fontDepth", source.font.fontDepth);
  source.font.fontOverrideKerning = read("fontOverrideKerning", 0);
  SourceModel letters;
  for (int index : root.children) {
    const auto& node = model.nodes.at(static_cast<size_t>(index));
    LetterModel letter{node.name, nullptr, node.scale, node.rotation};
    // A node without a valid mesh index still becomes a letter, with a null mesh, which the text
    // layout treats as a gap of fixed width.
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
      letter.mesh = model.meshes[static_cast<size_t>(node.mesh)].mesh;
    letters.children.push_back(std::move(letter));
  }
  source.sourceModels.push_back(std::move(letters));
  // The kernings of the letters, as the table held them before this build.
  if (auto* kerning = extras.Find("kerning"); kerning && kerning->IsObject())
    for (auto& [name, value] : *kerning->Members()) {
      auto letters32 = text::DecodeUtf8(name);
      // Skips names that do not decode to exactly one character and values that are not numbers.
      // The rows pushed here carry just a letter and its kerning.
      if (auto amount = value.GetDouble(); letters32.size() == 1 && amount)
        source.font.characters.push_back({letters32[0], nullptr, static_cast<float>(*amount)});
    }
  // Must come last: it reads the kerning rows above into kerningDict, then replaces them with the
  // full table built from glyphs and sourceModels.
  source.UpdateFont();
  return source;
}

std::vector<Language> FontAsset3DSource::Languages(const Model& model) {
  std::vector<Language> out;
  if (model.roots.empty()) return out;
  const Json& extras = model.nodes.at(static_cast<size_t>(model.roots.front())).extras;
  auto* list = extras.IsObject() ? extras.Find("languages") : nullptr;
  if (!list || !list->IsArray()) return out;
  for (auto& code : *list->Items()) {
    if (!code.GetString()) continue;
    for (Language language : LocalizationHelper::SUPPORTED_LANGUAGES())
      if (LocalizationHelper::GetShortLanguageCode(language) == *code.GetString()) out.push_back(language);
  }
  return out;
}

namespace letter_sets {

std::shared_ptr<const FontAsset3DManager> Shared() { return SharedManager(); }

void Install(const Model& model) {
  std::string error;
  auto source = FontAsset3DSource::FromModel(model, &error);
  if (!source) {
    Log::Warning(Logs::GENERAL, "3D letters: {}", error);
    return;
  }
  // One immutable font is shared by all the listed languages. Texts that already hold an older
  // font keep it alive through their own pointer.
  auto font = std::make_shared<const FontAsset3D>(std::move(source->font));
  auto& manager = *SharedManager();
  // Erasing before adding leaves one entry per language, even if a code is listed twice. A root
  // that lists no known language publishes nothing.
  for (Language language : FontAsset3DSource::Languages(model)) {
    std::erase_if(manager.fontAssets, [&](const auto& item) { return item.lang == language; });
    manager.fontAssets.push_back({language, font});
  }
}

void Clear() { SharedManager()->fontAssets.clear(); }

}  // namespace letter_sets

}  // namespace dravik
