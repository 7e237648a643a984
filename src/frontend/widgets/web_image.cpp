/*
 * Runs picture requests for one widget over two routes, a web fetch or an asset load.
 * DownloadImage numbers each call and picks the route by the address; an answer comes back with
 * its number and drops out when requestId has moved on. An accepted answer puts the picture into
 * its target, switches the visible target with SetType and ends in Finish, which clears the busy
 * sign and tells the caller.
 */
#include "frontend/widgets/web_image.h"

#include <algorithm>
#include <span>

#include "engine/render/image_io.h"
#include "engine/ui/rect.h"
#include "online/server_api.h"
#include "toolbox/core/logs.h"

namespace dravik {

bool WebImage::IsWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Acts on the first enabling only, so switching a row off and on keeps its picture. A request that
// finished before the first enabling is left as it is.
void WebImage::OnEnable() {
  if (enabledOnce) return;
  enabledOnce = true;
  if (downloadFinished) return;
  SetType(ImageType::Hidden);
  SetProcessing(true);
}

void WebImage::OnDestroy() {
  addressableAsset.Release();
  // Answers still under way now fail their number check.
  ++requestId;
}

// At most one target is enabled at a time; Hidden turns both off.
void WebImage::SetType(ImageType value) {
  type = value;
  if (rawTarget) rawTarget->SetEnabled(value == ImageType::Texture);
  if (simpleTarget) simpleTarget->SetEnabled(value == ImageType::Sprite);
}

void WebImage::SetProcessing(bool on) {
  if (processing && processing->ActiveSelf() != on) processing->SetActive(on);
}

void WebImage::Finish(bool ok) {
  downloadFinished = true;
  SetProcessing(false);
  if (onLoaded) onLoaded(ok);
}

void WebImage::DownloadImage(const std::string& imageUrl, const std::string& storageTag, Callback<bool> onLoad) {
  SetType(ImageType::Hidden);
  onLoaded = std::move(onLoad);
  // Raised before the empty check, so an empty address also cancels a picture still on its way.
  uint64_t request = ++requestId;
  if (imageUrl.empty()) return Finish(false);

  if (!imageUrl.starts_with(HTTP_PREFIX)) {
    // An asset address: only what the catalogue lists can load.
    downloadFinished = false;
    SetProcessing(true);
    addressableAsset.Release();
    addressableAsset = AddressablesManager::LoadAsset<Texture>(imageUrl, AssetLoadMode::Scene);
    addressableAsset.Completed(Bind([this, request](std::shared_ptr<const Texture> texture) {
      if (request != requestId) return;
      if (!texture) {
        Log::Warning(Logs::UI, "picture asset \"{}\" could not be loaded", addressableAsset.Address());
        return Finish(false);
      }
      OnSpriteReady(ui::Sprite{.texture = std::move(texture)});
    }));
    return;
  }
  if (!IsWebAddress(imageUrl)) {
    // Something like "httpx:" or "http:/..": neither a web address nor an asset.
    Log::Warning(Logs::UI, "picture address \"{}\" is not http or https", imageUrl);
    return Finish(false);
  }
  if (imageUrl == currentRawUrl) {
    if (!downloadFinished) return;  // the fetch is still running; its answer shows the picture
    // The asset route never touches rawTarget's texture, so showing it again needs only the
    // switch.
    if (rawLoaded) {
      SetType(ImageType::Texture);
      return Finish(true);
    }
  }
  downloadFinished = false;
  rawLoaded = false;
  currentRawUrl = imageUrl;
  SetProcessing(true);
  ServerAPI::API_FetchImageFromURL(imageUrl, storageTag,
                                   Bind([this, request](const std::string& bytes) { OnFetched(request, bytes); }),
                                   Bind([this, request](int, const std::string&) { OnFetchFailed(request); }));
}

void WebImage::OnFetched(uint64_t request, const std::string& bytes) {
  if (request != requestId) return;
  bool decoded = false;
  try {
    auto picture = DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), currentRawUrl);
    rawTexture = std::make_shared<Texture>(std::move(picture), currentRawUrl);
    rawTexture->wrap = TextureWrap::Clamp;
    decoded = true;
  } catch (const PictureError& e) {
    Log::Warning(Logs::UI, "picture from {} cannot be read: {}", currentRawUrl, e.what());
  }
  if (decoded && rawTarget) {
    rawTarget->SetTexture(rawTexture);
    // Resized while still hidden, so the picture first appears at its final size.
    ConformToSize();
    SetType(ImageType::Texture);
  }
  rawLoaded = decoded;
  // A picture that could not be read, or a failed fetch, is asked for again next time.
  if (!decoded) currentRawUrl.clear();
  Finish(decoded);
}

void WebImage::OnFetchFailed(uint64_t request) {
  if (request != requestId) return;
  currentRawUrl.clear();
  rawLoaded = false;
  Finish(false);
}

void WebImage::OnSpriteReady(const ui::Sprite& sprite) {
  if (simpleTarget) {
    simpleTarget->SetSprite(sprite);
    simpleTarget->SetPreserveAspect(conformToWidth);
  }
  SetType(ImageType::Sprite);
  Finish(true);
}

// Scales the picture into the rect's current size. In a 300x200 rect, a 400x400 picture gets s =
// 0.75 and becomes 300x300 with conformToWidth alone; with both flags s = min(0.75, 0.5) and it
// becomes 200x200. With conformToHeight alone s starts at 1, so a picture is shrunk but never
// enlarged.
void WebImage::ConformToSize() {
  if (!conformToWidth && !conformToHeight) return;
  if (!rawTarget || !rawTexture || rawTexture->Width() <= 0 || rawTexture->Height() <= 0) return;
  auto rect = rawTarget->Owner().Get<ui::Rect>();
  if (!rect) return;
  Vec2 size = rect->Size();
  float w = static_cast<float>(rawTexture->Width()), h = static_cast<float>(rawTexture->Height());
  float s = 1;
  if (conformToWidth) s = size.x / w;
  if (conformToHeight) s = std::min(s, size.y / h);
  rect->SetSize(Vec2(s * w, s * h));
}

}  // namespace dravik
