#include "engine/render/texture.h"

#include <vector>

namespace dravik {
namespace {
std::vector<Texture::DeviceCopy>& DeadCopies() {
  // Never destroyed: textures held by other statics (text caches, shared materials) may die after it.
  static auto* dead = new std::vector<Texture::DeviceCopy>();
  return *dead;
}
}  // namespace

Texture::Texture(Image picture, std::string n)
    : image(std::move(picture)), name(std::move(n)), width(image.width), height(image.height), format(image.format) {}

std::shared_ptr<Texture> Texture::RenderTarget(int w, int h, PixelFormat f, bool depth, std::string n) {
  std::shared_ptr<Texture> t(new Texture());
  t->name = std::move(n);
  t->width = w;
  t->height = h;
  t->format = f;
  t->renderTarget = true;
  t->withDepth = depth;
  return t;
}

std::shared_ptr<Texture> Texture::Cubemap(int size, std::string n) {
  std::shared_ptr<Texture> t(new Texture());
  t->name = std::move(n);
  t->width = t->height = size;
  t->cube = true;
  return t;
}

Texture::~Texture() {
  if (device.texture || device.framebuffer || device.depth) DeadCopies().push_back(device);
}

void Texture::SetPicture(Image picture) {
  reload = nullptr;
  image = std::move(picture);
  width = image.width;
  height = image.height;
  format = image.format;
  ++version;
}

Image& Texture::EditPicture() {
  // The caller's edits must survive the next upload.
  if (reload) image = PictureForUpload();
  reload = nullptr;
  return image;
}

void Texture::SetReload(std::function<Image()> make) { reload = std::move(make); }

const Image& Texture::PictureForUpload() const {
  if (image.Empty() && reload) {
    Image again = reload();
    // A file that changed size under us must not disagree with the sizes callers already read.
    if (again.width == width && again.height == height && again.format == format) image = std::move(again);
  }
  return image;
}

void Texture::DropUploadedPicture() const {
  if (reload) image = Image();
}

void Texture::ReleaseDeviceMemory() {
  if (!device.texture && !device.framebuffer && !device.depth) return;
  DeadCopies().push_back(device);
  device = {.context = device.context};
}

void ReleaseDeadTextures(void (*release)(const Texture::DeviceCopy&)) {
  auto dead = std::move(DeadCopies());
  DeadCopies().clear();
  for (auto& d : dead) release(d);
}

}  // namespace dravik
