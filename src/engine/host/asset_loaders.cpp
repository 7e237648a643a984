/*
 * Teaches the asset system to turn file bytes into engine objects. Each registered loader gets the
 * bytes and their source, and returns a shared object or throws. Pictures also keep a way to be
 * read again from disk.
 */
#include "engine/host/asset_loaders.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/render/image_io.h"
#include "engine/render/model.h"
#include "engine/sound/audio_clip.h"
#include "engine/video/video_player.h"

namespace dravik {
namespace {

// Opens the font with FreeType just to prove that it is readable and to get its names, then closes
// it. FreeType reads from `bytes` without copying, so the face must be closed while they are still
// there; the result keeps its own copy.
std::shared_ptr<FontFile> ReadFont(ByteView bytes, const AssetSource& source) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EngineError("the font library can't start");
  FT_Face face = nullptr;
  FT_Error e = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
  if (e != 0) {
    FT_Done_FreeType(library);
    throw EngineError("font \"" + source.address + "\" is not a font file");
  }
  auto font = std::make_shared<FontFile>();
  // FreeType leaves these names null when the font has none.
  font->family = face->family_name ? face->family_name : "";
  font->style = face->style_name ? face->style_name : "";
  font->bytes.assign(bytes.begin(), bytes.end());
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return font;
}

}  // namespace

void RegisterEngineAssetLoaders(Assets& assets) {
  assets.RegisterLoader<Texture>(AssetKind::Picture, [](ByteView bytes, const AssetSource& source) {
    auto texture = std::make_shared<Texture>(DecodeImage(bytes, source.address), source.address);
    // Asset pictures are only drawn, so after upload they are read again from their file if ever needed.
    if (!source.file.empty()) {
      // Captures copies, because the source reference need not outlive this call. A file that is
      // gone or no longer decodes gives an empty Image instead of an exception.
      texture->SetReload([file = source.file, address = source.address]() -> Image {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return {};
        try {
          return LoadImageFile(file, address);
        } catch (const std::exception&) {
          return {};
        }
      });
    }
    return texture;
  });
  assets.RegisterLoader<Model>(AssetKind::Model, [](ByteView bytes, const AssetSource& source) {
    // The model's folder goes along with its bytes; it is empty when the source has no file.
    return std::make_shared<Model>(LoadModel(bytes, source.address, source.file.parent_path()));
  });
  assets.RegisterLoader<AudioClip>(AssetKind::Sound, [](ByteView bytes, const AssetSource& source) {
    return AudioClip::FromMemory(source.address, bytes);
  });
  assets.RegisterLoader<FontFile>(AssetKind::Font, &ReadFont);
  assets.RegisterLoader<VideoClip>(AssetKind::Video, [](ByteView bytes, const AssetSource& source) {
    return VideoClip::FromBytes(source.address, bytes);
  });
}

}  // namespace dravik
