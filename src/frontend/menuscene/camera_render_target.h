// Named render textures shared between the cameras that draw into them and the user-interface images
// that show them: a menu can show a car seen through its own camera inside a panel. The first image
// that asks for a name creates the texture, at twice its pixel size; cameras pick it up at their next
// end-of-frame step. Textures live until the camera component with the same name is destroyed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace dravik {

class CameraRenderTarget : public Component {
 public:
  struct RenderTextureCameraPair {
    Ref<Camera> camera;
    std::shared_ptr<Texture> renderTexture;
  };

  std::string renderTargetName;

  static uint32_t NameToId(std::string_view name);
  static std::shared_ptr<Texture> GetRenderTarget(uint32_t id);
  // A width x height colour target with a depth buffer, bilinear; every live camera component checks
  // for it once. The id must not be registered yet (an existing one is returned unchanged).
  static std::shared_ptr<Texture> Create(uint32_t id, int width, int height);
  // A registered target at another size: a new texture under the id, which its camera draws into from
  // then on. Unchanged when the size is the same; none for an id not registered.
  static std::shared_ptr<Texture> Resize(uint32_t id, int width, int height);
  // Draws every registered camera before the asking camera, in map order.
  static void RenderCameras(const Camera& before);
  static int InstanceCount() { return instanceCount; }

  uint32_t Id() const { return id; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Refresh();
  static std::map<uint32_t, RenderTextureCameraPair>& RenderTargets();

  uint32_t id = 0;
  Ref<Camera> camera;
  static inline int refreshRequests = 0;
  static inline int instanceCount = 0;
};

// On a raw image: shows the named render texture, creating it at twice the image's pixel size.
class FetchRenderTarget : public Component {
 public:
  std::string renderTargetName;

  // The canvas it sits on; none measures it as on an overlay.
  void SetCanvas(Ref<ui::Canvas> value) { canvas = value; }
  const std::shared_ptr<Texture>& RenderTarget() const { return renderTarget; }
  // The texture size an image of this pixel size asks for: doubled, halves to the even neighbour.
  static Vec2i TextureSize(Vec2 pixels);
  // An image laid out at another size after its texture was made (its first frame came before its
  // layout) gets a texture of its new size.
  static constexpr int RESIZE_SLACK = 4;  // texels

  void OnEnable() override;
  void Update() override;

 private:
  void CreateRenderTarget();
  Vec2i WantedSize() const;

  Ref<ui::Canvas> canvas;
  uint32_t id = 0;
  Ref<ui::RawImage> rawImage;
  Ref<ui::Rect> rectTransform;
  std::shared_ptr<Texture> renderTarget;
  Vec2i sizedFor{0};  // the texture size this image last asked for
  bool started = false;
};

// On a camera: the registered render-target cameras draw before it does.
class RenderTargetUpdateRequest : public Component {
 public:
  // Runs after every other late update, just before the frame is drawn.
  int ExecutionOrder() const override { return 1000; }
  void LateUpdate() override;
};

}  // namespace dravik
