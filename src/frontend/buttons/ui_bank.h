// The scene's table of interface art by string id: sprites, colours, textures and sprite sheets that
// screens look up by name ("REWARD_ICON_BLUEPRINT", "SOFT_CURRENCY", "HIGHLIGHT_YELLOW"). The first
// entry with an id wins; an empty id never matches.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class UIBank : public Singleton<UIBank> {
 public:
  std::vector<std::pair<std::string, ui::Sprite>> sprites;
  std::vector<std::pair<std::string, Color>> colors;
  std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> textures;
  std::vector<std::pair<std::string, std::vector<ui::Sprite>>> spriteSheets;

  // None when missing.
  std::optional<ui::Sprite> FindSprite(std::string_view id) const;
  // Fully transparent when missing.
  Color FindColor(std::string_view id) const;
  bool HasColor(std::string_view id) const;
  // A plain white texture when missing.
  std::shared_ptr<const Texture> FindTexture(std::string_view id) const;
  // None when missing.
  const std::vector<ui::Sprite>* FindSpriteSheet(std::string_view id) const;

  // The shared plain white texture.
  static std::shared_ptr<const Texture> WhiteTexture();

  // Loads a picture by asset address (scene lifetime) and files it under each sprite id once it has
  // arrived, and as a one-picture sheet under each sheet id. A picture that fails to load files nothing.
  void LoadSprite(const std::string& address, std::vector<std::string> spriteIds,
                  std::vector<std::string> sheetIds = {});
  // Loads a strip of equal frames side by side (left to right) and files it as a sheet of that many
  // frames under each sheet id.
  void LoadSheet(const std::string& address, int frames, std::vector<std::string> sheetIds);
  // Every picture asked for has arrived or failed.
  bool Loaded() const;

 private:
  std::vector<AssetInstance<Texture>> loads;
};

}  // namespace dravik
