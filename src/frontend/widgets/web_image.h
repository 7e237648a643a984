// A picture that comes from the web or from the game's assets: a server-given "http" or "https"
// address is fetched (and kept in the encrypted store under a tag), any other text is an asset address
// looked up in the asset catalogue. Only the latest request may write into the widget, so a late
// picture of an earlier one never lands on a reused row; a destroyed widget gets none.
//
//   image->DownloadImage(item.imageAddress, "PLAYER_MESSAGE", Bind([this](bool ok) { ... }));
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {

class WebImage : public Component {
 public:
  enum class ImageType { Hidden = 0, Texture = 1, Sprite = 2 };
  static constexpr const char* HTTP_PREFIX = "http";

  // Scene parts: the texture target, an optional sprite target and busy sign.
  Ref<ui::RawImage> rawTarget;
  Ref<ui::Image> simpleTarget;
  Ref<Object> processing;
  // Resizes the texture target to the picture's aspect, fitting its width (and its height when set).
  bool conformToWidth = false;
  bool conformToHeight = false;

  void OnEnable() override;
  void OnDestroy() override;

  void SetType(ImageType type);
  void SetProcessing(bool on);
  bool DownloadFinished() const { return downloadFinished; }
  ImageType Type() const { return type; }
  const std::string& CurrentRawUrl() const { return currentRawUrl; }

  // Shows the picture at the address; onLoad hears whether it could be shown.
  void DownloadImage(const std::string& imageUrl, const std::string& storageTag, Callback<bool> onLoad);
  void OnSpriteReady(const ui::Sprite& sprite);
  void ConformToSize();

  // Whether the text is an address fetched from the web (http or https only).
  static bool IsWebAddress(std::string_view url);

 private:
  void OnFetched(uint64_t request, const std::string& bytes);
  void OnFetchFailed(uint64_t request);
  void Finish(bool ok);

  std::string currentRawUrl;
  bool downloadFinished = false;
  bool enabledOnce = false;
  bool rawLoaded = false;
  uint64_t requestId = 0;  // the latest request; answers of earlier ones are dropped
  ImageType type = ImageType::Hidden;
  AssetInstance<Texture> addressableAsset;
  std::shared_ptr<Texture> rawTexture;
  Callback<bool> onLoaded;
};

}  // namespace dravik
