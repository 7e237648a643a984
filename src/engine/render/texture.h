// A texture: its picture in memory and, once drawn, its copy on the graphics device. Code anywhere
// may create and change one (glyph atlases, generated pictures); the renderer uploads it when its
// version has moved. A texture may instead be a render target or a cubemap, which only the renderer
// fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/live_count.h"
#include "engine/render/image.h"

namespace dravik {

enum class TextureFilter { Linear, Nearest, Trilinear };
enum class TextureWrap { Clamp, Repeat };

class Texture : public LiveCounted<Texture> {
 public:
  explicit Texture(Image image, std::string name = {});
  // A render target of the given size (its picture stays empty in memory).
  static std::shared_ptr<Texture> RenderTarget(int width, int height, PixelFormat format = PixelFormat::Rgba8,
                                               bool withDepth = true, std::string name = {});
  // A cubemap of six square faces, filled by Renderer::RenderCubemap; a shader reads it through a
  // samplerCube. Its faces lie along the world's axes; look one up with the direction's y negated
  // (the prelude's CubeDirection), which matches the device's face layout to the world's left-handed axes.
  static std::shared_ptr<Texture> Cubemap(int size, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  PixelFormat Format() const { return format; }
  const std::string& Name() const { return name; }
  bool IsRenderTarget() const { return renderTarget; }
  bool HasDepth() const { return withDepth; }
  bool IsCubemap() const { return cube; }
  // Captures drawn into a cubemap; none yet means its faces hold nothing defined.
  uint64_t CubemapCaptures() const { return captures; }
  void CountCapture() { ++captures; }

  // Empty while a picture that can be made again is dropped (see SetReload); only the renderer's upload
  // brings it back.
  const Image& Picture() const { return image; }
  // Replaces the picture (sizes may change); it is uploaded before the next draw.
  void SetPicture(Image picture);
  // Lets the caller change pixels in place; call Touch() afterwards.
  Image& EditPicture();
  void Touch() { ++version; }
  uint64_t Version() const { return version; }

  // For a picture nothing reads back (one decoded from a file): once uploaded, the memory copy is freed,
  // since the graphics driver holds its own, and reload makes it again when a new upload needs it (a new
  // graphics context, released device memory). Editing or replacing the picture ends this.
  void SetReload(std::function<Image()> reload);
  bool HasPicture() const { return !image.Empty() || static_cast<bool>(reload); }
  // The picture to upload, made again if it was dropped. Only the renderer calls these two.
  const Image& PictureForUpload() const;
  void DropUploadedPicture() const;

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;

  // The renderer's device copy. Only the renderer reads and writes these.
  struct DeviceCopy {
    uint32_t texture = 0;
    uint32_t framebuffer = 0;
    uint32_t depth = 0;
    uint64_t uploadedVersion = 0;
    int width = 0;
    int height = 0;
    uint32_t context = 0;  // which graphics context made them; a later one starts afresh
  };
  DeviceCopy& Device() const { return device; }
  // Gives the device copy back (at the renderer's next frame); the next draw that uses it makes a new one.
  void ReleaseDeviceMemory();

 private:
  Texture() = default;
  mutable Image image;
  std::function<Image()> reload;
  std::string name;
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba8;
  bool renderTarget = false;
  bool withDepth = false;
  bool cube = false;
  uint64_t captures = 0;
  uint64_t version = 1;
  mutable DeviceCopy device;
};

// Releases device copies of textures destroyed since the last call. The renderer calls this each
// frame with its context current; textures may die anywhere.
void ReleaseDeadTextures(void (*release)(const Texture::DeviceCopy&));

}  // namespace dravik
