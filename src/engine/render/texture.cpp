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

Texture::~Texture() {
  if (device.texture || device.framebuffer || device.depth) DeadCopies().push_back(device);
}

void Texture::SetPicture(Image picture) {
  image = std::move(picture);
  width = image.width;
  height = image.height;
  format = image.format;
  ++version;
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
