/*
 * Looks art up by id in plain lists and fills the sprite and sheet lists from asynchronous loads.
 * A lookup scans from the front, while a finished load appends at the back, so an id that is
 * already listed keeps its earlier art. Until a picture arrives, its ids give the same result as
 * missing ones, and Loaded tells when waiting is over.
 */
#include "frontend/buttons/ui_bank.h"

namespace dravik {
namespace {
template <class Table>
auto FindIn(const Table& table, std::string_view id) -> decltype(&table.front().second) {
  // The result points into the table itself, so it must not be kept across a later load that
  // appends to that table. The front() in the return type is never evaluated, so an empty table is
  // fine.
  if (id.empty()) return nullptr;
  for (auto& [key, value] : table)
    if (!key.empty() && key == id) return &value;
  return nullptr;
}
}  // namespace

std::optional<ui::Sprite> UIBank::FindSprite(std::string_view id) const {
  auto* s = FindIn(sprites, id);
  return s ? std::optional<ui::Sprite>(*s) : std::nullopt;
}

Color UIBank::FindColor(std::string_view id) const {
  auto* c = FindIn(colors, id);
  return c ? *c : Color::Clear();
}

bool UIBank::HasColor(std::string_view id) const {
  for (auto& entry : colors)
    if (entry.first == id) return true;
  return false;
}

std::shared_ptr<const Texture> UIBank::FindTexture(std::string_view id) const {
  auto* t = FindIn(textures, id);
  // An entry whose texture is null also falls back to white.
  return t && *t ? *t : WhiteTexture();
}

const std::vector<ui::Sprite>* UIBank::FindSpriteSheet(std::string_view id) const { return FindIn(spriteSheets, id); }

std::shared_ptr<const Texture> UIBank::WhiteTexture() {
  // Built on the first call and shared by every later one.
  static const std::shared_ptr<const Texture> white = [] {
    Image picture(4, 4);
    picture.Fill(Color::White());
    return std::make_shared<Texture>(std::move(picture), "white");
  }();
  return white;
}

void UIBank::LoadSprite(const std::string& address, std::vector<std::string> spriteIds,
                        std::vector<std::string> sheetIds) {
  auto load = AddressablesManager::LoadAsset<Texture>(address, AssetLoadMode::Scene);
  load.Completed(Bind([this, spriteIds = std::move(spriteIds),
                             sheetIds = std::move(sheetIds)](std::shared_ptr<const Texture> texture) {
    if (!texture) return;
    ui::Sprite sprite{.texture = std::move(texture)};
    for (auto& id : spriteIds) sprites.emplace_back(id, sprite);
    for (auto& id : sheetIds) spriteSheets.emplace_back(id, std::vector<ui::Sprite>{sprite});
  }));
  loads.push_back(std::move(load));
}

void UIBank::LoadSheet(const std::string& address, int frames, std::vector<std::string> sheetIds) {
  auto load = AddressablesManager::LoadAsset<Texture>(address, AssetLoadMode::Scene);
  load.Completed(Bind([this, frames, sheetIds = std::move(sheetIds)](const std::shared_ptr<const Texture>& texture) {
    // The frame count is checked before it divides the width.
    if (!texture || frames < 1) return;
    // A 512 pixel strip with 4 frames gives 128 each, so frame 2 covers 256 to 384. An uneven
    // division leaves fractional edges.
    float width = static_cast<float>(texture->Width()) / static_cast<float>(frames);
    auto height = static_cast<float>(texture->Height());
    std::vector<ui::Sprite> sheet;
    sheet.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
      sheet.push_back({.texture = texture,
                       .pixelMin = {width * static_cast<float>(i), 0},
                       .pixelMax = {width * static_cast<float>(i + 1), height}});
    for (auto& id : sheetIds) spriteSheets.emplace_back(id, sheet);
  }));
  loads.push_back(std::move(load));
}

bool UIBank::Loaded() const {
  for (auto& load : loads)
    if (load.IsValid() && !load.IsDone()) return false;
  return true;
}

}  // namespace dravik
