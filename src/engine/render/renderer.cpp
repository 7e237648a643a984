#include "engine/render/renderer.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_programs.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "engine/render/render_features.h"

namespace dravik {
namespace {
uint32_t contextId = 0;
uint32_t lastContextId = 0;
size_t deviceMeshes = 0;  // meshes with a vertex array in the current context
Renderer* current = nullptr;

// Vertex attribute slots, as the prelude declares them.
constexpr GLuint POSITION = 0;
constexpr GLuint NORMAL = 1;
constexpr GLuint UV = 2;
constexpr GLuint UV2 = 3;
constexpr GLuint COLOR = 4;
constexpr GLuint TANGENT = 5;
constexpr GLuint BONE_WEIGHTS = 6;
constexpr GLuint BONE_INDICES = 7;
constexpr GLuint INSTANCE = 8;  // four slots: the instance's matrix
constexpr GLuint CANVAS_POSITION = 6;
constexpr GLuint CANVAS_UV = 7;

// GL takes offsets into bound buffers as pointers.
const void* BufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

bool halfFloatTargets = false;

GlFormat FormatOf(PixelFormat f, bool target) {
  switch (f) {
    case PixelFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case PixelFormat::R16:
      if (target)
        return halfFloatTargets ? GlFormat{GL_R16F, GL_RED, GL_HALF_FLOAT}
                                : GlFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
      return {GL_R32F, GL_RED, GL_FLOAT};  // no 16-bit normalised textures in the core of GLES 3
    case PixelFormat::Rgba8: break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

void ReleaseTextureCopy(const Texture::DeviceCopy& d) {
  if (d.context != contextId) return;  // its context has gone, and its objects with it
  if (d.texture) glDeleteTextures(1, &d.texture);
  if (d.framebuffer) glDeleteFramebuffers(1, &d.framebuffer);
  if (d.depth) glDeleteTextures(1, &d.depth);
}

void ReleaseMeshCopy(const Mesh::DeviceCopy& d) {
  if (d.context != contextId) return;
  if (d.vao) {
    glDeleteVertexArrays(1, &d.vao);
    --deviceMeshes;
  }
  if (d.vertexBuffer) glDeleteBuffers(1, &d.vertexBuffer);
  if (d.indexBuffer) glDeleteBuffers(1, &d.indexBuffer);
}

void ApplySampling(const Texture& t, bool mipmapped) {
  GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  GLint mag = t.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (t.filter == TextureFilter::Trilinear && mipmapped) min = GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// Six planes (xyz normal, w offset) of a view-projection's frustum, facing inwards.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& q : p) q /= glm::length(Vec3(q));
  return p;
}

bool Outside(const std::array<Vec4, 6>& planes, const Bounds& b) {
  for (auto& p : planes) {
    float r = glm::dot(b.extents, glm::abs(Vec3(p)));
    if (glm::dot(Vec3(p), b.center) + p.w + r < 0) return true;
  }
  return false;
}

// The fog mode is compiled into each program (a software rasteriser would shade every mode's formula
// behind a branch on a uniform).
std::string_view FogKeyword(FogMode mode) {
  switch (mode) {
    case FogMode::Linear: return "FOG_LINEAR";
    case FogMode::Exponential: return "FOG_EXP";
    case FogMode::ExponentialSquared: return "FOG_EXP2";
    case FogMode::Off: break;
  }
  return "FOG_OFF";
}

// Whether a texture shows a picture of more than a pixel when drawn (one whose file has gone draws as
// the 1 x 1 white); the renderer answers, uploading it.
using ShowsPicture = std::function<bool(const Texture&)>;

// The program variant of a material: its keywords, the draw's (instanced, skinned, shadowed, soft
// shadows), the scene's fog mode, the global keywords its shader mentions and the textures it sets.
std::string VariantKey(const Material& m, const ShowsPicture& shows, bool instanced, bool shadows,
                       bool skinned = false, bool softShadows = false) {
  std::vector<std::string_view> keys(m.Keywords().begin(), m.Keywords().end());
  if (instanced) keys.emplace_back("INSTANCED");
  if (skinned) keys.emplace_back("SKINNED");
  if (shadows) keys.emplace_back("RECEIVE_SHADOWS");
  if (shadows && softShadows) keys.emplace_back("SOFT_SHADOWS");
  keys.emplace_back(FogKeyword(RenderSettings::Current().fog));
  const std::string& source = m.GetShader()->Source();
  for (const std::string& k : ShaderGlobals::Keywords())
    if (!m.IsKeywordEnabled(k) && source.find(k) != std::string::npos) keys.emplace_back(k);
  // HAS_<name> for each texture the material sets and its shader asks about ("_DecalMap" gives
  // HAS_DecalMap), so that a shader leaves out the sampling of what is unset rather than test it per
  // pixel. A texture with nothing to show, or of one pixel, counts as unset, as the white it reads.
  std::vector<std::string> present;
  for (auto& [name, value] : m.Values()) {
    auto* t = std::get_if<std::shared_ptr<Texture>>(&value);
    if (!t || !*t) continue;
    std::string k = "HAS_" + (name.starts_with('_') ? name.substr(1) : name);
    if (source.find(k) != std::string::npos && shows(**t)) present.push_back(std::move(k));
  }
  for (const std::string& k : present) keys.emplace_back(k);
  std::sort(keys.begin(), keys.end());
  std::string key;
  for (auto k : keys) {
    key += k;
    key += ' ';
  }
  return key;
}

Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec3 ToVec3(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

uint32_t GlContextId() { return contextId; }
bool GlContextAlive() { return contextId != 0; }

struct Renderer::Impl {
  Vec2i size{540, 960};
  const CanvasSource* canvas = nullptr;
  bool autoDraw = true;
  uint64_t frames = 0;
  RenderStats stats;
  PostSettings* post = nullptr;

  std::shared_ptr<Shader> skyShader, casterShader, postShader, blitShader, blurShader, canvasShader, stampShader;
  std::shared_ptr<Texture> sceneTarget, frameTarget, blurA, blurB, white, featureCopy;
  // The frame's finished picture is frameTarget after the post pass, or sceneTarget itself when the
  // post pass would change nothing (a full-screen pass costs a software rasteriser as much as a layer
  // of the scene does).
  bool sceneShown = false;
  // With window output on, the frame's last pass (the cameras, or the post pass after them) draws
  // straight into the window's framebuffer, and Present() has nothing left to copy. A software
  // rasteriser pays twice for a copy: its full-screen pass, and a wait for the whole frame to be
  // filled before it can be read, which stops the next frame's drawing from overlapping this one's.
  bool windowOutput = false;
  bool windowHasDepth = false;  // the scene can be drawn into the window only with a depth buffer
  bool frameInWindow = false;   // the last frame drawn is in the window, not in a texture
  bool sceneInWindow = false;   // this frame's cameras draw into the window
  bool presented = false;       // Present() has handed the window's frame over since it was drawn
  // The fence after the last presented frame. Nothing else holds the drawing back once the copy is
  // gone, and a rasteriser that queues frames lets the game run frames ahead of the screen (input
  // lag, and the memory of every frame queued); see Present().
  GLsync inFlight = nullptr;
  ShaderProperties postValues, featurePass, stageValues;
  // The staged features' temporary targets, by name; kept from frame to frame at their last size.
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> stageTargets;
  // Meshes code asked to draw this frame, by one camera or all.
  struct Requested {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Mat4 pose;
    Ref<Camera> camera;
    bool anyCamera;
    int submesh;
  };
  std::vector<Requested> requested;
  Ref<Object> probe;  // the hidden camera of cubemap captures
  // The capture's cube, depth and framebuffer, kept from one capture to the next at the size last
  // asked for rather than made and freed at every capture.
  GLuint captureCube = 0, captureDepth = 0, captureFramebuffer = 0;
  GLuint emptyCube = 0;  // what a samplerCube reads without a captured cubemap
  const Texture* capturing = nullptr;  // the cubemap being drawn into, which nothing may read meanwhile
  int captureSize = 0;
  void EnsureCaptureTargets(int size);
  void ReleaseCaptureTargets();
  bool blurWanted = false;
  // This frame updates the blurred copy: it was asked for and someone still holds it (a canvas
  // showing it). Once every holder has let it go (its page closed, its scene unloaded) it costs
  // nothing: a copy and four passes, and a wait for the scene to be filled before it can be read.
  bool blurring = false;
  GLuint emptyVao = 0, instanceBuffer = 0, canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
  GLuint shadowTexture = 0, shadowFramebuffer = 0;
  int shadowSize = 0;
  bool shadowSoft = false;

  // The current pass's values for the renderer's own uniforms.
  struct Pass {
    Mat4 viewProj{1};
    Mat4 invViewProj{1};
    Vec3 cameraPos{0};
    Vec3 sunDir{0, -1, 0};
    Vec3 sunColor{0};
    bool shadows = false;
    Mat4 shadowMatrix{1};
    Vec4 shadowParams{0};
    float shadowNormalOffset = 0;  // metres
    std::array<Vec4, 4> pointPos{};
    std::array<Vec4, 4> pointColor{};
    int pointCount = 0;
    bool sky = false;             // the camera clears to the gradient sky
    bool lateBackground = false;  // the sky and the background queue are drawn after the opaque queue
  } pass;
  uint64_t passStamp = 1;

  // Drawing state, to skip redundant changes.
  const GlProgram* boundProgram = nullptr;
  const Material* boundMaterial = nullptr;
  int blendState = -1, cullState = -1, depthWriteState = -1, depthTestState = -1;

  DrawList list;
  struct Queued {
    const DrawItem* item;
    const GlProgram* program;
    int queue;
    float distance;
  };
  std::vector<Queued> queued;
  std::vector<Mat4> repeatedPoses;  // the poses of the draws being merged into one
  // Whether `a` draws what `first` draws, only at another pose, so that both can go as one
  // instanced draw.
  static bool Repeats(const Queued& a, const Queued& first) {
    const DrawItem& x = *a.item;
    const DrawItem& y = *first.item;
    return a.program == first.program && a.queue == first.queue && a.queue < 2500 &&
           x.material == y.material && x.material->blend == BlendMode::Opaque && x.mesh == y.mesh &&
           x.submesh == y.submesh && x.instances.empty() && !x.skinned && !x.overrides &&
           x.receiveShadows == y.receiveShadows;
  }
  std::unordered_set<const RenderComponent*> seen;
  // This frame's programs per material and variant (instanced, shadowed), to spare building keys.
  struct Programs {
    uint64_t version = 0;
    std::array<const GlProgram*, 8> variant{};
  };
  std::unordered_map<const Material*, Programs> programCache;
  const GlProgram* ProgramOf(const Material& m, bool instanced, bool shadows, bool skinned);

  void Init();
  void Shutdown();
  GLuint TextureId(const Texture& t);
  const ShowsPicture showsPicture = [this](const Texture& t) {
    if (t.IsCubemap()) return t.CubemapCaptures() > 0;
    if (t.IsRenderTarget()) return t.Width() > 1;  // looked up without making one, which binds it
    return TextureId(t) != TextureId(*white) && t.Device().width > 1;
  };
  GLuint FramebufferOf(const Texture& t);
  // The device cubemap of a cubemap texture (made at its size), or an empty one for a texture that is
  // no cubemap or holds no capture yet.
  GLuint CubeId(const Texture* t);
  GLuint MeshVao(const Mesh& m);
  void EnsureTargets();
  std::shared_ptr<Texture> Target(std::shared_ptr<Texture>& slot, int w, int h, bool depth, const char* name);

  void UseProgram(const GlProgram* p);
  void ApplyPassUniforms(const GlProgram& p);
  // Sets the program's properties from values, then globals, then defaults; overridesOnly sets just
  // those values holds.
  void ApplyMaterial(const GlProgram& p, const ShaderProperties* values, const Texture* mainTexOverride = nullptr,
                     bool overridesOnly = false);
  void SetBlend(BlendMode m);
  void SetCull(CullMode m);
  void SetDepth(bool test, bool write);
  void ResetStateCache();

  // Into the window when window output allows it, else into the textures.
  void DrawFrame(bool intoWindow);
  bool PostIsNeutral() const;  // whether the post pass would leave the picture as it is
  // The colour table in use and its strength: the post settings' own, else the scene's "_ColorLut" at
  // "_ColorLutOpacity".
  std::pair<std::shared_ptr<Texture>, float> ActiveLut() const;
  void ShadowPass(const Camera& cam);
  // Into the camera's target, or into the given framebuffer of the given size.
  void DrawCamera(const Camera& cam, GLuint intoFramebuffer = 0, Vec2i intoSize = {});
  void DrawFeatures(const Camera& cam, GLuint fbo, const Texture* target, GLint x, GLint y, GLsizei w, GLsizei h);
  // A feature drawn in its stages (see FeatureStages), back into the camera's picture.
  void DrawStagedFeature(const Material& material, const FeatureStages& stages, const ShaderProperties& cameraValues,
                         GLuint fbo, GLint x, GLint y, GLsizei w, GLsizei h);
  // The program of one numbered pass of a staged feature's material, kept as long as programCache.
  const GlProgram* StagePassProgram(const Material& material, int pass);
  struct StagePasses {
    const Material* material = nullptr;
    uint64_t version = 0;
    std::array<const GlProgram*, 4> pass{};
  } stagePasses;
  std::string stageKey;
  std::vector<std::pair<std::string_view, const Texture*>> stageNamed;  // this frame's stage targets
  CubemapColors Cubemap(Vec3 position, const CubemapOptions& options);
  void Collect(const Camera& cam, const std::array<Vec4, 6>& planes, bool forShadows);
  void DrawItems(bool shadowPass);
  // The gradient sky over the whole viewport, at the far plane behind what is drawn.
  void DrawSky();
  void DrawOne(const DrawItem& item);
  void Fullscreen(const GlProgram& p);
  void PostAndBlur();
  void GradeInto(const Texture* target);  // the post pass: sceneTarget graded into target (null: the window)
  void DrawCanvas();
  void DrawSceneCanvases(const Camera& cam);
  // Draws a canvas batch: in screen pixels, or placed in the current camera's pass by toWorld.
  void DrawCanvasBatch(const CanvasBatch& batch, const Mat4* toWorld);
  void BlitInto(const Texture& source, Texture* target, const Material& material);
  Texture* Shown() const { return sceneShown ? sceneTarget.get() : frameTarget.get(); }
  // The framebuffer that holds the finished picture (0: the window's).
  GLuint ShownFramebuffer() { return frameInWindow ? 0 : FramebufferOf(*Shown()); }
  bool StampInto(const Texture& target, const BrushStamp& stamp);  // false when its program failed
};

void Renderer::Impl::Init() {
  contextId = ++lastContextId;
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions; ++i) {
    std::string_view e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e == "GL_EXT_color_buffer_float" || e == "GL_EXT_color_buffer_half_float") halfFloatTargets = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  // As deep as the scene target's, so that what is drawn into the window is what a capture shows.
  windowHasDepth = glGetError() == GL_NO_ERROR && depthBits >= 24;
  skyShader = Shader::Find("sky");
  casterShader = Shader::Find("shadow_caster");
  postShader = Shader::Find("post");
  blitShader = Shader::Find("blit");
  blurShader = Shader::Find("blur");
  canvasShader = Shader::Find("canvas");
  stampShader = Shader::Find("stamp");
  for (auto* s :
       {skyShader.get(), postShader.get(), blitShader.get(), blurShader.get(), canvasShader.get(), stampShader.get()})
    ProgramFor(*s, "", true);
  ProgramFor(*postShader, "LUT ", true);
  ProgramFor(*casterShader, "", true);
  ProgramFor(*casterShader, "INSTANCED ", true);
  ProgramFor(*casterShader, "SKINNED ", true);

  Image px(1, 1);
  px.Fill(Color::White());
  white = std::make_shared<Texture>(std::move(px), "white");

  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &canvasVao);
  glGenBuffers(1, &canvasVbo);
  glGenBuffers(1, &canvasIbo);
  glBindVertexArray(canvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
  auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
  glEnableVertexAttribArray(CANVAS_POSITION);
  glVertexAttribPointer(CANVAS_POSITION, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(CanvasVertex, position)));
  glEnableVertexAttribArray(CANVAS_UV);
  glVertexAttribPointer(CANVAS_UV, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(CanvasVertex, uv)));
  glEnableVertexAttribArray(COLOR);
  glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, BufferOffset(offsetof(CanvasVertex, color)));
  glBindVertexArray(0);

  // Streams a mesh lacks read these constants.
  glVertexAttrib3f(NORMAL, 0, 1, 0);
  glVertexAttrib4f(COLOR, 1, 1, 1, 1);
  glVertexAttrib4f(TANGENT, 1, 0, 0, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFrontFace(GL_CW);  // clockwise front faces in the left-handed world; the view mirror keeps screen winding
}

void Renderer::Impl::Shutdown() {
  ReleaseDeadTextures(&ReleaseTextureCopy);
  ReleaseDeadMeshes(&ReleaseMeshCopy);
  for (auto* t : {sceneTarget.get(), frameTarget.get(), blurA.get(), blurB.get(), white.get(), featureCopy.get()})
    if (t) {
      ReleaseTextureCopy(t->Device());
      t->Device() = {};  // these textures die with the renderer
    }
  for (auto& [name, t] : stageTargets)
    if (t) {
      ReleaseTextureCopy(t->Device());
      t->Device() = {};
    }
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &canvasVao);
  glDeleteBuffers(1, &canvasVbo);
  glDeleteBuffers(1, &canvasIbo);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
  ReleaseCaptureTargets();
  if (emptyCube) glDeleteTextures(1, &emptyCube);
  emptyCube = 0;
  if (inFlight) glDeleteSync(inFlight);
  for (auto* s :
       {skyShader.get(), casterShader.get(), postShader.get(), blitShader.get(), blurShader.get(), canvasShader.get(),
        stampShader.get()})
    if (s) {
      for (auto& [k, p] : s->DeviceVariants().programs)
        if (p->id) glDeleteProgram(p->id);
      s->DeviceVariants().programs.clear();
    }
}

GLuint Renderer::Impl::TextureId(const Texture& t) {
  if (t.IsCubemap()) return TextureId(*white);  // read by a samplerCube only (CubeId)
  auto& d = t.Device();
  if (d.context != contextId) d = {.context = contextId};  // nothing, or left from an earlier context
  if (t.IsRenderTarget()) {
    FramebufferOf(t);
    return d.texture;
  }
  if (!t.HasPicture()) return TextureId(*white);
  if (d.texture && d.uploadedVersion == t.Version()) return d.texture;
  const Image& img = t.PictureForUpload();
  if (img.Empty()) return TextureId(*white);  // its file is gone or changed
  if (!d.texture) glGenTextures(1, &d.texture);
  glActiveTexture(GL_TEXTURE0 + UPLOAD_UNIT);
  glBindTexture(GL_TEXTURE_2D, d.texture);
  GlFormat f = FormatOf(t.Format(), false);
  if (img.format == PixelFormat::R16) {
    std::vector<float> values(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    for (size_t i = 0; i < values.size() && 2 * i + 1 < img.pixels.size(); ++i) {
      uint16_t v = 0;
      std::memcpy(&v, img.pixels.data() + 2 * i, 2);
      values[i] = static_cast<float>(v) / 65535.0f;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, img.width, img.height, 0, f.format, f.type, values.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, img.width, img.height, 0, f.format, f.type, img.pixels.data());
  }
  bool mips = t.filter == TextureFilter::Trilinear && img.format != PixelFormat::R16;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  ApplySampling(t, mips);
  d.uploadedVersion = t.Version();
  d.width = img.width;
  d.height = img.height;
  t.DropUploadedPicture();
  boundMaterial = nullptr;  // the unit 0 binding changed
  return d.texture;
}

GLuint Renderer::Impl::CubeId(const Texture* t) {
  if (t && t == capturing) return emptyCube;
  if (!t || !t->IsCubemap() || t->CubemapCaptures() == 0) {
    if (!emptyCube) {
      // Clear everywhere: a shader reads alpha 0 and keeps its own sky.
      glGenTextures(1, &emptyCube);
      glActiveTexture(GL_TEXTURE0 + UPLOAD_UNIT);
      glBindTexture(GL_TEXTURE_CUBE_MAP, emptyCube);
      const uint8_t clear[4] = {0, 0, 0, 0};
      for (GLenum f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      boundMaterial = nullptr;
    }
    if (!t || !t->IsCubemap()) return emptyCube;
  }
  auto& d = t->Device();
  if (d.context != contextId) d = {.context = contextId};
  // Its faces hold a picture only once a capture went into this device copy.
  auto shown = [&] { return d.uploadedVersion != 0 && d.uploadedVersion == t->CubemapCaptures() ? d.texture : emptyCube; };
  if (d.texture && d.width == t->Width()) return shown();
  ReleaseTextureCopy(d);
  d = {.context = contextId};
  d.width = d.height = std::max(t->Width(), 1);
  glGenTextures(1, &d.texture);
  glActiveTexture(GL_TEXTURE0 + UPLOAD_UNIT);
  glBindTexture(GL_TEXTURE_CUBE_MAP, d.texture);
  for (GLenum f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, d.width, d.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  boundMaterial = nullptr;
  return shown();
}

GLuint Renderer::Impl::FramebufferOf(const Texture& t) {
  auto& d = t.Device();
  if (d.context != contextId) d = {.context = contextId};
  if (d.framebuffer && d.width == t.Width() && d.height == t.Height()) return d.framebuffer;
  ReleaseTextureCopy(d);
  d = {.context = contextId};
  d.width = std::max(t.Width(), 1);
  d.height = std::max(t.Height(), 1);
  GlFormat f = FormatOf(t.Format(), true);
  glGenTextures(1, &d.texture);
  glActiveTexture(GL_TEXTURE0 + UPLOAD_UNIT);
  glBindTexture(GL_TEXTURE_2D, d.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, d.width, d.height, 0, f.format, f.type, nullptr);
  ApplySampling(t, false);
  glGenFramebuffers(1, &d.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.texture, 0);
  if (t.HasDepth()) {
    // A depth texture rather than a buffer, so that render features can read it.
    glGenTextures(1, &d.depth);
    glBindTexture(GL_TEXTURE_2D, d.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, d.width, d.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.depth, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render", "render target '{}' ({}x{}) is incomplete", t.Name(), d.width, d.height);
  boundMaterial = nullptr;
  return d.framebuffer;
}

GLuint Renderer::Impl::MeshVao(const Mesh& m) {
  auto& d = m.Device();
  if (d.context != contextId) d = {.context = contextId};
  if (d.vao && d.uploadedVersion == m.Version()) return d.vao;
  if (!d.vao) {
    glGenVertexArrays(1, &d.vao);
    ++deviceMeshes;
    glGenBuffers(1, &d.vertexBuffer);
    glGenBuffers(1, &d.indexBuffer);
  }
  size_t n = m.positions.size();
  auto has = [n](size_t count) { return count == n && n > 0; };
  // One buffer, one block per stream.
  std::vector<uint8_t> data;
  // Reserved whole: meshes that change every frame (marks, trails, text) come through here each time.
  data.reserve(n * (sizeof(Vec3) * 2 + sizeof(Vec2) * 2 + 4 + sizeof(Vec4) * 2 + sizeof(glm::u16vec4)));
  auto append = [&](const void* src, size_t bytes) {
    size_t at = data.size();
    data.resize(at + bytes);
    std::memcpy(data.data() + at, src, bytes);
    return at;
  };
  size_t pos = append(m.positions.data(), n * sizeof(Vec3));
  size_t nor = has(m.normals.size()) ? append(m.normals.data(), n * sizeof(Vec3)) : SIZE_MAX;
  size_t uv = has(m.uv.size()) ? append(m.uv.data(), n * sizeof(Vec2)) : SIZE_MAX;
  size_t uv2 = has(m.uv2.size()) ? append(m.uv2.data(), n * sizeof(Vec2)) : SIZE_MAX;
  size_t col = SIZE_MAX;
  if (has(m.colors.size())) {
    col = data.size();
    data.resize(col + n * 4);
    for (size_t i = 0; i < n; ++i) {
      uint32_t packed = m.colors[i].ToRgba8();
      std::memcpy(data.data() + col + i * 4, &packed, 4);
    }
  }
  size_t tan = has(m.tangents.size()) ? append(m.tangents.data(), n * sizeof(Vec4)) : SIZE_MAX;
  bool skinned = has(m.boneWeights.size()) && has(m.boneIndices.size());
  size_t weights = skinned ? append(m.boneWeights.data(), n * sizeof(Vec4)) : SIZE_MAX;
  size_t bones = skinned ? append(m.boneIndices.data(), n * sizeof(glm::u16vec4)) : SIZE_MAX;

  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
  // A mesh that grows (skid marks, trails) gets room to grow into, so that it is not given a new
  // buffer each time.
  auto room = [](size_t need, size_t had) { return had == 0 ? need : std::max(need, had * 2); };
  if (data.size() > d.vertexCapacity) {
    d.vertexCapacity = room(data.size(), d.vertexCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size()), data.data());
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size()), data.data());
  }
  auto attrib = [](GLuint slot, size_t offset, GLint comps, GLenum type, GLboolean norm) {
    if (offset == SIZE_MAX) {
      glDisableVertexAttribArray(slot);
      return;
    }
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, comps, type, norm, 0, BufferOffset(offset));
  };
  attrib(POSITION, pos, 3, GL_FLOAT, GL_FALSE);
  attrib(NORMAL, nor, 3, GL_FLOAT, GL_FALSE);
  attrib(UV, uv, 2, GL_FLOAT, GL_FALSE);
  attrib(UV2, uv2, 2, GL_FLOAT, GL_FALSE);
  attrib(COLOR, col, 4, GL_UNSIGNED_BYTE, GL_TRUE);
  attrib(TANGENT, tan, 4, GL_FLOAT, GL_FALSE);
  attrib(BONE_WEIGHTS, weights, 4, GL_FLOAT, GL_FALSE);
  attrib(BONE_INDICES, bones, 4, GL_UNSIGNED_SHORT, GL_FALSE);  // read as floats
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indexBuffer);
  size_t ib = m.indices.size() * sizeof(uint32_t);
  if (ib > d.indexCapacity) {
    d.indexCapacity = room(ib, d.indexCapacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indexCapacity), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), m.indices.data());
  } else if (ib > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), m.indices.data());
  }
  glBindVertexArray(0);
  d.uploadedVersion = m.Version();
  return d.vao;
}

std::shared_ptr<Texture> Renderer::Impl::Target(std::shared_ptr<Texture>& slot, int w, int h, bool depth,
                                                const char* name) {
  if (!slot || slot->Width() != w || slot->Height() != h)
    slot = Texture::RenderTarget(w, h, PixelFormat::Rgba8, depth, name);
  return slot;
}

void Renderer::Impl::EnsureTargets() {
  Target(sceneTarget, size.x, size.y, true, "scene");
  Target(frameTarget, size.x, size.y, false, "frame");
  if (blurWanted) {
    int w = std::max(size.x / 4, 1), h = std::max(size.y / 4, 1);
    Target(blurA, w, h, false, "blurred scene");
    Target(blurB, w, h, false, "blur pass");
  }
}

void Renderer::Impl::ResetStateCache() {
  boundProgram = nullptr;
  boundMaterial = nullptr;
  blendState = cullState = depthWriteState = depthTestState = -1;
}

void Renderer::Impl::UseProgram(const GlProgram* p) {
  if (boundProgram != p) {
    glUseProgram(p->id);
    boundProgram = p;
    boundMaterial = nullptr;
  }
  if (p->passStamp != passStamp) ApplyPassUniforms(*p);
}

void Renderer::Impl::ApplyPassUniforms(const GlProgram& p) {
  p.passStamp = passStamp;
  auto& b = p.builtins;
  auto& s = RenderSettings::Current();
  if (b.viewProj >= 0) glUniformMatrix4fv(b.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
  if (b.invViewProj >= 0) glUniformMatrix4fv(b.invViewProj, 1, GL_FALSE, glm::value_ptr(pass.invViewProj));
  if (b.cameraPos >= 0) glUniform3fv(b.cameraPos, 1, glm::value_ptr(pass.cameraPos));
  if (b.sunDir >= 0) glUniform3fv(b.sunDir, 1, glm::value_ptr(pass.sunDir));
  if (b.sunColor >= 0) glUniform3fv(b.sunColor, 1, glm::value_ptr(pass.sunColor));
  if (b.ambient >= 0) glUniform3fv(b.ambient, 1, glm::value_ptr(ToVec3(s.ambient)));
  if (b.fogColor >= 0) glUniform4fv(b.fogColor, 1, glm::value_ptr(ToVec4(s.fogColor)));
  if (b.fogParams >= 0) glUniform4f(b.fogParams, static_cast<float>(s.fog), s.fogDensity, s.fogStart, s.fogEnd);
  if (b.skyTop >= 0) glUniform4fv(b.skyTop, 1, glm::value_ptr(ToVec4(s.skyTop)));
  if (b.skyHorizon >= 0) glUniform4fv(b.skyHorizon, 1, glm::value_ptr(ToVec4(s.skyHorizon)));
  if (b.skyBottom >= 0) glUniform4fv(b.skyBottom, 1, glm::value_ptr(ToVec4(s.skyBottom)));
  if (b.reflection >= 0) glUniform1f(b.reflection, s.reflectionIntensity);
  if (b.pointCount >= 0) glUniform1i(b.pointCount, pass.pointCount);
  if (b.pointPos >= 0) glUniform4fv(b.pointPos, 4, glm::value_ptr(pass.pointPos[0]));
  if (b.pointColor >= 0) glUniform4fv(b.pointColor, 4, glm::value_ptr(pass.pointColor[0]));
  if (b.time >= 0) glUniform1f(b.time, World::Exists() ? static_cast<float>(Time::Now()) : 0.0f);
  if (b.shadowMatrix >= 0) glUniformMatrix4fv(b.shadowMatrix, 1, GL_FALSE, glm::value_ptr(pass.shadowMatrix));
  if (b.shadowParams >= 0) glUniform4fv(b.shadowParams, 1, glm::value_ptr(pass.shadowParams));
  if (b.shadowNormalOffset >= 0) glUniform1f(b.shadowNormalOffset, pass.shadowNormalOffset);
  if (b.screen >= 0) glUniform2f(b.screen, static_cast<float>(size.x), static_cast<float>(size.y));
}

void Renderer::Impl::ApplyMaterial(const GlProgram& p, const ShaderProperties* values, const Texture* mainTexOverride,
                                   bool overridesOnly) {
  const auto& globals = ShaderGlobals::Values().Values();
  for (auto& u : p.properties) {
    const ShaderValue* v = nullptr;
    if (values)
      if (auto it = values->Values().find(u.name); it != values->Values().end()) v = &it->second;
    if (!v && !overridesOnly)
      if (auto it = globals.find(u.name); it != globals.end()) v = &it->second;
    if (overridesOnly && !v) continue;
    if (u.unit >= 0) {
      const Texture* t = nullptr;
      if (mainTexOverride && u.name == "mainTex")
        t = mainTexOverride;
      else if (v)
        if (auto* tp = std::get_if<std::shared_ptr<Texture>>(v)) t = tp->get();
      if (u.type == GL_SAMPLER_CUBE) {
        GLuint id = CubeId(t);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        glBindTexture(GL_TEXTURE_CUBE_MAP, id);
        continue;
      }
      if (!t) t = white.get();
      GLuint id = TextureId(*t);
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
      glBindTexture(GL_TEXTURE_2D, id);
      continue;
    }
    if (v && u.size > 1) {
      if (auto* va = std::get_if<std::vector<Vec4>>(v); va && u.type == GL_FLOAT_VEC4)
        glUniform4fv(u.location, std::min(u.size, static_cast<int>(va->size())), glm::value_ptr((*va)[0]));
      else if (auto* ma = std::get_if<std::vector<Mat4>>(v); ma && u.type == GL_FLOAT_MAT4)
        glUniformMatrix4fv(u.location, std::min(u.size, static_cast<int>(ma->size())), GL_FALSE,
                           glm::value_ptr((*ma)[0]));
      continue;
    }
    // Unset values read as zero, and colours (names ending in "color" or "Color") as white.
    bool colour = u.name.ends_with("color") || u.name.ends_with("Color");
    Vec4 vec(colour ? 1.0f : 0.0f);
    float f = 0;
    const Mat4* mat = nullptr;
    if (v) {
      if (auto* x = std::get_if<float>(v))
        f = *x, vec = Vec4(*x, 0, 0, 0);
      else if (auto* y = std::get_if<Vec4>(v))
        vec = *y, f = y->x;
      else if (auto* z = std::get_if<Mat4>(v))
        mat = z;
    }
    switch (u.type) {
      case GL_FLOAT: glUniform1f(u.location, f); break;
      case GL_FLOAT_VEC2: glUniform2f(u.location, vec.x, vec.y); break;
      case GL_FLOAT_VEC3: glUniform3f(u.location, vec.x, vec.y, vec.z); break;
      case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(vec)); break;
      case GL_INT:
      case GL_BOOL: glUniform1i(u.location, static_cast<int>(f)); break;
      case GL_FLOAT_MAT4: {
        Mat4 m = mat ? *mat : Mat4(1);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
        break;
      }
      default: break;
    }
  }
}

void Renderer::Impl::SetBlend(BlendMode m) {
  int s = static_cast<int>(m);
  if (blendState == s) return;
  blendState = s;
  if (m == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (m) {
    case BlendMode::Alpha:
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Opaque: break;
  }
}

void Renderer::Impl::SetCull(CullMode m) {
  int s = static_cast<int>(m);
  if (cullState == s) return;
  cullState = s;
  if (m == CullMode::Off) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(m == CullMode::Back ? GL_BACK : GL_FRONT);
}

void Renderer::Impl::SetDepth(bool test, bool write) {
  if (depthTestState != static_cast<int>(test)) {
    depthTestState = test;
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  if (depthWriteState != static_cast<int>(write)) {
    depthWriteState = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
  }
}

void Renderer::Impl::Fullscreen(const GlProgram&) {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void Renderer::Impl::Collect(const Camera& cam, const std::array<Vec4, 6>& planes, bool forShadows) {
  list.Clear();
  list.SetForShadows(forShadows, forShadows ? std::optional<Mat4>(pass.viewProj) : std::nullopt);
  Vec3 eye = cam.Owner().Position();
  for (auto& r : RenderComponent::All()) {
    const RenderComponent* rc = r.Get();
    if (!rc || !rc->IsActiveAndEnabled()) continue;
    if (forShadows && !rc->castShadows) continue;
    int layer = rc->Layer();
    if (!(cam.cullingMask & Layers::Bit(layer))) {
      if (!forShadows) ++stats.culled;
      continue;
    }
    if (auto b = rc->WorldBounds()) {
      if (Outside(planes, *b)) {
        if (!forShadows) ++stats.culled;
        continue;
      }
      float limit = layer >= 0 && layer < Layers::COUNT ? cam.layerCullDistances[static_cast<size_t>(layer)] : 0;
      if (!forShadows && limit > 0 && glm::distance(eye, b->center) > limit) {
        ++stats.culled;
        continue;
      }
    }
    if (!forShadows) seen.insert(rc);
    CatchAtEdge("renderer submit", [&] { rc->Submit(list, cam); });
  }
  if (forShadows) return;
  for (auto& r : requested) {
    if (!r.anyCamera && r.camera.Get() != &cam) continue;
    list.Add({.mesh = r.mesh.get(), .submesh = r.submesh, .material = r.material.get(), .model = r.pose,
              .castShadows = false});
  }
}

void Renderer::Impl::DrawOne(const DrawItem& item) {
  const Mesh& mesh = *item.mesh;
  SubMesh sm = mesh.GetSubMesh(item.submesh);
  if (sm.indexCount == 0 || mesh.positions.empty()) return;
  if (static_cast<size_t>(sm.firstIndex) + sm.indexCount > mesh.indices.size()) return;
  glBindVertexArray(MeshVao(mesh));
  const void* offset = BufferOffset(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t));
  if (!item.instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.instances.size_bytes()), item.instances.data(),
                 GL_STREAM_DRAW);
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(INSTANCE + i);
      glVertexAttribPointer(INSTANCE + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            BufferOffset(static_cast<size_t>(i) * sizeof(Vec4)));
      glVertexAttribDivisor(INSTANCE + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT, offset,
                            static_cast<GLsizei>(item.instances.size()));
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(INSTANCE + i);
    stats.triangles += static_cast<int>(sm.indexCount / 3 * item.instances.size());
  } else {
    if (boundProgram->builtins.model >= 0)
      glUniformMatrix4fv(boundProgram->builtins.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (boundProgram->builtins.normalMatrix >= 0) {
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
      glUniformMatrix3fv(boundProgram->builtins.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT, offset);
    stats.triangles += static_cast<int>(sm.indexCount / 3);
  }
  ++stats.drawCalls;
}

namespace {
// Where background draws that test depth sort when they go after the opaque queue: behind the
// opaque draws, before the blended ones.
constexpr int LATE_BACKGROUND = 2499;
int DistanceBand(float metres) { return metres < 15 ? 0 : metres < 45 ? 1 : metres < 120 ? 2 : 3; }
}  // namespace

namespace {
// Whether an opaque background draw (a sky dome) surrounds the eye on every side, so that the gradient
// sky behind it would be shaded for nothing.
bool Encloses(const DrawItem& item, Vec3 eye) {
  if (item.material->blend != BlendMode::Opaque || !item.instances.empty() || item.skinned) return false;
  const Bounds& local = item.mesh->LocalBounds();
  Vec3 centre(item.model * Vec4(local.center, 1));
  float radius = std::min({glm::length(Vec3(item.model[0])) * local.extents.x, glm::length(Vec3(item.model[1])) * local.extents.y,
                           glm::length(Vec3(item.model[2])) * local.extents.z});
  // Well inside: a tessellated sphere's faces sit a little within its bounds.
  return glm::distance(centre, eye) < radius * 0.8f;
}
}  // namespace

void Renderer::Impl::DrawItems(bool shadowPass) {
  queued.clear();
  bool backgroundEncloses = false;
  for (auto& item : list.Items()) {
    if (!item.mesh || !item.material) continue;
    if (shadowPass && (!item.castShadows || item.material->blend != BlendMode::Opaque)) continue;
    const GlProgram* p;
    if (shadowPass) {
      p = ProgramFor(*casterShader, !item.instances.empty() ? "INSTANCED " : item.skinned ? "SKINNED " : "");
    } else {
      if (!item.material->GetShader()) continue;
      p = ProgramOf(*item.material, !item.instances.empty(), pass.shadows && item.receiveShadows, item.skinned);
    }
    if (!p || p->failed) continue;
    // From the middle of what is drawn: meshes in world coordinates sit at their object's origin.
    Vec3 centre = item.instances.empty() ? Vec3(item.model * Vec4(item.mesh->LocalBounds().center, 1)) : Vec3(item.model[3]);
    float distance = glm::distance(pass.cameraPos, centre);
    int queue = shadowPass ? 0 : item.material->RenderQueue();
    if (!shadowPass && pass.lateBackground && queue < render_queue::OPAQUE && item.material->depthTest)
      queue = LATE_BACKGROUND;
    queued.push_back({&item, p, queue, distance});
    if (queue == LATE_BACKGROUND && Encloses(item, pass.cameraPos)) backgroundEncloses = true;
  }
  std::sort(queued.begin(), queued.end(), [](const Queued& a, const Queued& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= 2500) return a.distance > b.distance;  // blended: back to front
    // Opaque: near bands first, so that the depth test spares the shading of what lies behind
    // (a software rasteriser pays for every shaded pixel); by program within a band.
    int bandA = DistanceBand(a.distance), bandB = DistanceBand(b.distance);
    if (bandA != bandB) return bandA < bandB;
    if (a.program != b.program) return a.program < b.program;
    if (a.item->material != b.item->material) return a.item->material < b.item->material;
    if (a.item->mesh != b.item->mesh) return a.item->mesh < b.item->mesh;
    return a.item->submesh < b.item->submesh;
  });
  bool skyDrawn = shadowPass || !pass.sky || !pass.lateBackground || backgroundEncloses;
  bool opaqueFlushed = shadowPass;
  for (size_t i = 0; i < queued.size(); ++i) {
    Queued q = queued[i];
    if (!opaqueFlushed && q.queue >= 2500) {
      // A software rasteriser fills a batch of draws only once it is flushed: handing it the opaque
      // draws now lets its threads fill them while the blended ones are prepared.
      glFlush();
      opaqueFlushed = true;
    }
    if (!skyDrawn && q.queue >= LATE_BACKGROUND) {
      DrawSky();
      skyDrawn = true;
    }
    const Material& m = *q.item->material;
    // Opaque draws of one submesh with one material and nothing of their own but a pose (wheels,
    // dampers, repeated props) go as one instanced draw: each draw costs the driver far more than
    // its few hundred triangles do.
    DrawItem merged;
    size_t end = i + 1;
    while (end < queued.size() && Repeats(queued[end], q)) ++end;
    if (end - i > 1 && Repeats(q, q)) {
      const GlProgram* instanced =
          shadowPass ? ProgramFor(*casterShader, "INSTANCED ")
                     : ProgramOf(m, true, pass.shadows && q.item->receiveShadows, false);
      if (instanced && !instanced->failed) {
        repeatedPoses.clear();
        for (size_t k = i; k < end; ++k) repeatedPoses.push_back(queued[k].item->model);
        merged = *q.item;
        merged.instances = repeatedPoses;
        q.item = &merged;
        q.program = instanced;
        i = end - 1;
      }
    }
    UseProgram(q.program);
    if (shadowPass) {
      SetBlend(BlendMode::Opaque);
      SetCull(CullMode::Off);
      SetDepth(true, true);
      if (q.item->skinned && q.item->overrides) ApplyMaterial(*q.program, q.item->overrides, nullptr, true);
    } else {
      if (boundMaterial != &m) {
        ApplyMaterial(*q.program, &m);
        boundMaterial = &m;
      }
      SetBlend(m.blend);
      SetCull(m.cull);
      SetDepth(m.depthTest, m.depthWrite);
      if (q.item->overrides) {
        ApplyMaterial(*q.program, q.item->overrides, nullptr, true);
        boundMaterial = nullptr;  // the next draw sets the material's values again
      }
    }
    DrawOne(*q.item);
  }
  if (!skyDrawn) DrawSky();
}

void Renderer::Impl::DrawSky() {
  const GlProgram* sky = ProgramFor(*skyShader, "");
  UseProgram(sky);
  SetBlend(BlendMode::Opaque);
  SetCull(CullMode::Off);
  // At the far plane: drawn late, it fills only what the depth test leaves uncovered.
  SetDepth(pass.lateBackground, false);
  Fullscreen(*sky);
}

const GlProgram* Renderer::Impl::ProgramOf(const Material& m, bool instanced, bool shadows, bool skinned) {
  auto& entry = programCache[&m];
  if (entry.version != m.Version()) entry = {m.Version(), {}};
  auto& slot = entry.variant[(skinned ? 4u : 0u) + (instanced ? 2u : 0u) + (shadows ? 1u : 0u)];
  if (!slot)
    slot = ProgramFor(*m.GetShader(), VariantKey(m, showsPicture, instanced, shadows, skinned, shadowSoft));
  return slot;
}

void Renderer::Impl::ShadowPass(const Camera& cam) {
  pass.shadows = false;
  pass.shadowParams = Vec4(0);
  pass.shadowNormalOffset = 0;
  Ref<Light> sun = RenderSettings::Sun();
  if (!sun || sun->shadows == ShadowMode::None || sun->shadowStrength <= 0) return;
  int res = std::clamp(sun->shadowResolution, 256, 4096);
  bool soft = sun->shadows == ShadowMode::Soft;
  if (!shadowTexture || shadowSize != res) {
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
    glGenTextures(1, &shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = res;
    shadowSoft = !soft;  // forces the filter below
    boundMaterial = nullptr;
  }
  if (shadowSoft != soft) {
    // Both modes compare through the bilinear filter, so even one tap gives an edge a texel wide
    // rather than a staircase of whole texels; soft adds its taps around it.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    shadowSoft = soft;
    boundMaterial = nullptr;
  }

  // An orthographic box around the near part of the view, snapped to whole texels so edges hold still.
  float radius = std::max(sun->shadowDistance, 1.0f) * 0.5f;
  Vec3 centre = cam.Owner().Position() + cam.Owner().Forward() * radius;
  Quat rotation = sun->Owner().Rotation();
  Vec3 dir = rotation * axis::FORWARD;
  Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::mat4_cast(Inverse(rotation));
  Vec3 c = Vec3(view * Vec4(centre, 1));
  float texel = 2 * radius / static_cast<float>(res);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  float depth = glm::dot(centre, dir);
  float nearPlane = std::clamp(sun->shadowNearPlane, 0.0f, radius);
  Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, depth - radius * 3 + nearPlane, depth + radius);
  Mat4 lightViewProj = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glViewport(0, 0, res, res);
  glDisable(GL_SCISSOR_TEST);
  SetDepth(true, true);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  Pass saved = pass;
  pass.viewProj = lightViewProj;
  ++passStamp;
  Collect(cam, FrustumPlanes(lightViewProj), true);
  DrawItems(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFlush();  // the shadow map fills while the cameras' draws are prepared
  pass = saved;
  ++passStamp;

  Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  pass.shadows = true;
  pass.shadowMatrix = bias * lightViewProj;
  pass.shadowParams =
      Vec4(sun->shadowStrength, 1.0f / static_cast<float>(res), soft ? 1.0f : 0.0f, sun->shadowBias * 0.1f);
  pass.shadowNormalOffset = sun->shadowNormalBias * texel;
  glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
}

void Renderer::Impl::DrawCamera(const Camera& cam, GLuint intoFramebuffer, Vec2i intoSize) {
  bool window = !intoFramebuffer && !cam.targetTexture && sceneInWindow;
  if (window) intoSize = size;
  const Texture* target = intoFramebuffer || window ? nullptr : cam.targetTexture ? cam.targetTexture.get() : sceneTarget.get();
  GLuint fbo = target ? FramebufferOf(*target) : intoFramebuffer;
  Vec2 full = target ? Vec2(target->Width(), target->Height()) : Vec2(intoSize);
  auto& vp = cam.viewport;
  GLint x = static_cast<GLint>(vp.x * full.x), y = static_cast<GLint>(vp.y * full.y);
  GLsizei w = std::max(static_cast<GLsizei>(vp.width * full.x), 1),
          h = std::max(static_cast<GLsizei>(vp.height * full.y), 1);
  Mat4 viewProj = cam.ViewProjection();

  Ref<Light> sun = RenderSettings::Sun();
  pass.viewProj = viewProj;
  pass.invViewProj = glm::inverse(viewProj);
  pass.cameraPos = cam.Owner().Position();
  pass.sunDir = sun ? sun->Owner().Forward() : Vec3(0, -1, 0);
  pass.sunColor = sun ? ToVec3(sun->color) * sun->intensity : Vec3(0);
  pass.pointCount = 0;
  {
    std::vector<std::pair<float, const Light*>> points;
    for (auto& l : Light::All())
      if (l->type == LightType::Point)
        points.emplace_back(glm::distance(l->Owner().Position(), pass.cameraPos), l.Get());
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, l] : points) {
      if (pass.pointCount == 4) break;
      auto i = static_cast<size_t>(pass.pointCount++);
      pass.pointPos[i] = Vec4(l->Owner().Position(), std::max(l->range, 0.01f));
      pass.pointColor[i] = Vec4(ToVec3(l->color) * l->intensity, 1);
    }
  }
  ++passStamp;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(x, y, w, h);
  bool partial = x != 0 || y != 0 || w != static_cast<GLsizei>(full.x) || h != static_cast<GLsizei>(full.y);
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  SetDepth(true, true);
  if (cam.clear == CameraClear::Color) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear != CameraClear::None) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // With a depth buffer the sky and the background queue go after the opaque draws, at the far
  // plane, so that only the pixels nothing covers are shaded; without one they must go first.
  pass.lateBackground = !target || target->HasDepth();
  pass.sky = cam.clear == CameraClear::Sky;
  if (pass.sky && !pass.lateBackground) DrawSky();
  Collect(cam, FrustumPlanes(viewProj), false);
  DrawItems(false);
  DrawSceneCanvases(cam);
  if (target && !cam.Features().empty()) DrawFeatures(cam, fbo, target, x, y, w, h);
  glDisable(GL_SCISSOR_TEST);
  if (target && cam.targetTexture && cam.targetTexture->filter == TextureFilter::Trilinear) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(*cam.targetTexture));
    glGenerateMipmap(GL_TEXTURE_2D);
  }
}

void Renderer::Impl::DrawFeatures(const Camera& cam, GLuint fbo, const Texture* target, GLint x, GLint y, GLsizei w,
                                  GLsizei h) {
  for (const std::string& name : cam.Features()) {
    auto material = RenderFeatures::Find(name);
    if (!material || !material->GetShader()) continue;
    if (const FeatureStages* stages = cam.StagesOf(name)) {
      // The camera's values over the material's for every stage.
      featurePass.SetVector("clipPlanes", Vec4(cam.nearClip, cam.farClip, cam.orthographic ? 1.0f : 0.0f, 0));
      DrawStagedFeature(*material, *stages, cam.featureSettings, fbo, x, y, w, h);
      continue;
    }
    const GlProgram* p = ProgramFor(*material->GetShader(), VariantKey(*material, showsPicture, false, false));
    if (!p || p->failed) continue;
    // The feature reads a copy of the camera's picture and depth, and draws over the original.
    Target(featureCopy, w, h, true, "feature copy");
    GLuint copy = FramebufferOf(*featureCopy);  // may bind it: look it up before binding the pair
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy);
    glDisable(GL_SCISSOR_TEST);
    GLbitfield bits = GL_COLOR_BUFFER_BIT | (target->HasDepth() ? GL_DEPTH_BUFFER_BIT : 0);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, bits, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    featurePass.SetVector("clipPlanes", Vec4(cam.nearClip, cam.farClip, cam.orthographic ? 1.0f : 0.0f, 0));
    featurePass.SetVector("texelSize", Vec4(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h), 0, 0));
    UseProgram(p);
    ApplyMaterial(*p, material.get(), featureCopy.get());
    ApplyMaterial(*p, &cam.featureSettings, nullptr, true);
    ApplyMaterial(*p, &featurePass, nullptr, true);
    for (auto& u : p->properties)
      if (u.name == "depthTex" && u.unit >= 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        glBindTexture(GL_TEXTURE_2D, featureCopy->Device().depth);
      }
    boundMaterial = nullptr;
    SetBlend(BlendMode::Opaque);
    SetCull(CullMode::Off);
    SetDepth(false, false);
    Fullscreen(*p);
  }
}

void Renderer::Impl::DrawStagedFeature(const Material& material, const FeatureStages& stages,
                                       const ShaderProperties& cameraValues, GLuint fbo, GLint x, GLint y, GLsizei w,
                                       GLsizei h) {
  Target(featureCopy, w, h, true, "feature copy");
  GLuint copy = FramebufferOf(*featureCopy);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Runs every frame while the feature is on: the names, targets and keys below reuse their storage.
  stageNamed.clear();
  stageNamed.emplace_back("_TempCopy", featureCopy.get());
  for (const auto& t : stages.targets) {
    int d = std::max(t.divisor, 1);
    auto found = stageTargets.find(t.name);
    if (found == stageTargets.end()) found = stageTargets.emplace(t.name, nullptr).first;
    auto& slot = found->second;
    Target(slot, std::max(w / d, 1), std::max(h / d, 1), false, "feature stage");
    stageNamed.emplace_back(t.name, slot.get());
    // Every target under its name, for the stages that read more than their source.
    stageValues.SetTexture(t.name, slot);
  }
  stageValues.SetTexture("_TempCopy", featureCopy);
  SetBlend(BlendMode::Opaque);
  SetCull(CullMode::Off);
  SetDepth(false, false);
  auto named = [&](std::string_view name) -> const Texture* {
    for (auto& [n, t] : stageNamed)
      if (n == name) return t;
    return nullptr;
  };
  for (const auto& blit : stages.blits) {
    const Texture* from = named(blit.from);
    if (!from) continue;
    bool intoSource = blit.to == "source";
    const Texture* to = intoSource ? nullptr : named(blit.to);
    if (!intoSource && !to) continue;
    const GlProgram* p = blit.pass < 0 ? ProgramFor(*blitShader, "") : StagePassProgram(material, blit.pass);
    if (!p || p->failed) continue;
    Vec2i into = intoSource ? Vec2i(w, h) : Vec2i(to->Width(), to->Height());
    if (intoSource) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glViewport(x, y, w, h);
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*to));
      glViewport(0, 0, into.x, into.y);
      glDisable(GL_SCISSOR_TEST);
    }
    featurePass.SetVector("texelSize", Vec4(1.0f / static_cast<float>(from->Width()),
                                            1.0f / static_cast<float>(from->Height()), 0, 0));
    UseProgram(p);
    if (blit.pass >= 0) ApplyMaterial(*p, &material, from);
    // The camera's values over the material's, and the stage targets by name over both.
    ApplyMaterial(*p, &cameraValues, from, blit.pass >= 0);
    ApplyMaterial(*p, &stageValues, from, true);
    ApplyMaterial(*p, &featurePass, nullptr, true);
    boundMaterial = nullptr;
    Fullscreen(*p);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(x, y, w, h);
}

const GlProgram* Renderer::Impl::StagePassProgram(const Material& material, int pass) {
  if (stagePasses.material != &material || stagePasses.version != material.Version())
    stagePasses = {&material, material.Version(), {}};
  auto key = [&] {
    stageKey = VariantKey(material, showsPicture, false, false);
    stageKey += "PASS";
    stageKey += std::to_string(pass);
    stageKey += ' ';
    return ProgramFor(*material.GetShader(), stageKey);
  };
  if (pass < 0) return nullptr;
  if (static_cast<size_t>(pass) >= stagePasses.pass.size()) return key();
  auto& slot = stagePasses.pass[static_cast<size_t>(pass)];
  if (!slot) slot = key();
  return slot;
}

void Renderer::Impl::EnsureCaptureTargets(int size) {
  if (captureFramebuffer && captureSize == size) return;
  ReleaseCaptureTargets();
  glGenTextures(1, &captureCube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, captureCube);
  for (GLenum f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  glGenRenderbuffers(1, &captureDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, captureDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glGenFramebuffers(1, &captureFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, captureFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, captureDepth);
  captureSize = size;
}

void Renderer::Impl::ReleaseCaptureTargets() {
  if (captureFramebuffer) glDeleteFramebuffers(1, &captureFramebuffer);
  if (captureDepth) glDeleteRenderbuffers(1, &captureDepth);
  if (captureCube) glDeleteTextures(1, &captureCube);
  captureFramebuffer = captureDepth = captureCube = 0;
  captureSize = 0;
}

CubemapColors Renderer::Impl::Cubemap(Vec3 position, const CubemapOptions& o) {
  if (!World::Exists()) throw EngineError("a cubemap capture needs a running world");
  int size = std::clamp(o.size, 1, 1024);
  if (!probe) {
    probe = Object::Create("Cubemap probe");
    probe->Add<Camera>()->SetEnabled(false);  // drawn only here, never as a scene camera
  }
  auto cam = probe->Get<Camera>();
  cam->fieldOfView = 90;
  cam->nearClip = o.nearClip;
  cam->farClip = o.farClip;
  cam->cullingMask = o.cullingMask;
  cam->clear = o.sky ? CameraClear::Sky : CameraClear::Color;
  cam->backgroundColor = o.clearColor;
  if (!cam->targetTexture || cam->targetTexture->Width() != size)
    cam->targetTexture = Texture::RenderTarget(size, size, PixelFormat::Rgba8, true, "cubemap face");
  probe->SetPosition(position);

  Texture* keep = o.into && o.into->IsCubemap() ? o.into.get() : nullptr;
  if (keep) {
    size = std::clamp(keep->Width(), 1, 1024);
    if (!cam->targetTexture || cam->targetTexture->Width() != size)
      cam->targetTexture = Texture::RenderTarget(size, size, PixelFormat::Rgba8, true, "cubemap face");
  }
  EnsureCaptureTargets(size);
  GLuint fbo = captureFramebuffer;
  GLuint cube = captureCube;
  if (keep) {
    keep->CountCapture();
    CubeId(keep);
    cube = keep->Device().texture;
    CubeId(nullptr);  // made now: what the faces read of the cubemap they are drawn into
    capturing = keep;
  }

  // Face order and looks of the cubemap; the up of the sides is the world's. The device's layout is
  // right-handed with its sides upside down: looked up with y negated, the upward view belongs in the
  // -y slot and the downward one in the +y slot, and every other face lies as drawn.
  constexpr std::array<GLenum, 6> SLOT = {0, 1, 3, 2, 4, 5};
  const std::array<std::pair<Vec3, Vec3>, 6> looks = {{{axis::RIGHT, axis::UP},
                                                       {-axis::RIGHT, axis::UP},
                                                       {axis::UP, -axis::FORWARD},
                                                       {-axis::UP, axis::FORWARD},
                                                       {axis::FORWARD, axis::UP},
                                                       {-axis::FORWARD, axis::UP}}};
  Pass saved = pass;
  pass.shadows = false;
  pass.shadowParams = Vec4(0);
  pass.shadowNormalOffset = 0;
  programCache.clear();
  stagePasses = {};
  ResetStateCache();
  for (GLenum f = 0; f < 6; ++f) {
    probe->SetRotation(LookRotation(looks[f].first, looks[f].second));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + SLOT[f], cube, 0);
    if (cam->clear == CameraClear::Sky) {
      glDisable(GL_SCISSOR_TEST);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    CatchAtEdge("cubemap face", [&] { DrawCamera(*cam, fbo, Vec2i(size)); });
  }
  capturing = nullptr;
  if (keep) keep->Device().uploadedVersion = keep->CubemapCaptures();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);

  int top = 0;
  while ((size >> (top + 1)) > 0) ++top;
  int level = o.mipLevel < 0 ? top : std::min(o.mipLevel, top);
  int side = std::max(size >> level, 1);
  CubemapColors out;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  for (GLenum f = 0; f < 6; ++f) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + SLOT[f], cube, level);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Vec4 sum(0);
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      sum += Vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    sum /= 255.0f * static_cast<float>(side * side);
    out.faces[f] = Color{sum.x, sum.y, sum.z, 1};
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  pass = saved;
  ++passStamp;
  ResetStateCache();
  return out;
}

std::pair<std::shared_ptr<Texture>, float> Renderer::Impl::ActiveLut() const {
  if (post->lut) return {post->lut, post->lutStrength};
  return {ShaderGlobals::GetTexture("_ColorLut"), Clamp01(ShaderGlobals::GetFloat("_ColorLutOpacity"))};
}

bool Renderer::Impl::PostIsNeutral() const {
  auto [table, strength] = ActiveLut();
  bool lut = table && table->Height() > 1 && strength > 0;
  bool neutral = !post->enabled || (post->contrast == 1 && post->saturation == 1 && post->vignette == 0 &&
                                    post->tint == Color::White() && !lut);
  return neutral && RenderSettings::Current().exposure == 1;
}

void Renderer::Impl::PostAndBlur() {
  sceneShown = PostIsNeutral();  // else the pass would copy the picture unchanged
  if (!sceneShown) GradeInto(frameInWindow ? nullptr : frameTarget.get());
  if (!blurring) return;
  Material blit(blitShader);
  BlitInto(*Shown(), blurA.get(), blit);
  const GlProgram* b = ProgramFor(*blurShader, "");
  Vec2 texel(1.0f / static_cast<float>(blurA->Width()), 1.0f / static_cast<float>(blurA->Height()));
  for (int i = 0; i < 2; ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*blurB));
    glViewport(0, 0, blurB->Width(), blurB->Height());
    UseProgram(b);
    glUniform2f(b->builtins.step, texel.x, 0);
    ApplyMaterial(*b, nullptr, blurA.get());
    Fullscreen(*b);
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*blurA));
    glUniform2f(b->builtins.step, 0, texel.y);
    ApplyMaterial(*b, nullptr, blurB.get());
    Fullscreen(*b);
  }
}

void Renderer::Impl::GradeInto(const Texture* target) {
  auto& s = RenderSettings::Current();
  glBindFramebuffer(GL_FRAMEBUFFER, target ? FramebufferOf(*target) : 0);
  glViewport(0, 0, size.x, size.y);
  auto [table, strength] = ActiveLut();
  bool lut = post->enabled && table && table->Height() > 1 && strength > 0;
  const GlProgram* p = ProgramFor(*postShader, lut ? "LUT " : "");
  UseProgram(p);
  SetBlend(BlendMode::Opaque);
  SetCull(CullMode::Off);
  SetDepth(false, false);
  if (post->enabled) {
    glUniform4f(p->builtins.grade, s.exposure, post->contrast, post->saturation, post->vignette);
    glUniform4fv(p->builtins.tint, 1, glm::value_ptr(ToVec4(post->tint)));
  } else {
    glUniform4f(p->builtins.grade, s.exposure, 1, 1, 0);
    glUniform4f(p->builtins.tint, 1, 1, 1, 1);
  }
  postValues.SetTexture("lutTex", lut ? table : nullptr);
  postValues.SetVector("lutParams", lut ? Vec4(static_cast<float>(table->Height()), strength, 0, 0) : Vec4(0));
  ApplyMaterial(*p, &postValues, sceneTarget.get());
  Fullscreen(*p);
}

void Renderer::Impl::BlitInto(const Texture& source, Texture* target, const Material& material) {
  if (!material.GetShader()) return;
  const GlProgram* p = ProgramFor(*material.GetShader(), VariantKey(material, showsPicture, false, false));
  if (!p || p->failed) return;
  if (target) {
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*target));
    glViewport(0, 0, target->Width(), target->Height());
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, ShownFramebuffer());
    glViewport(0, 0, size.x, size.y);
  }
  glDisable(GL_SCISSOR_TEST);
  UseProgram(p);
  ApplyMaterial(*p, &material, &source);
  boundMaterial = nullptr;
  SetBlend(material.blend);
  SetCull(CullMode::Off);
  SetDepth(false, false);
  Fullscreen(*p);
}

bool Renderer::Impl::StampInto(const Texture& target, const BrushStamp& stamp) {
  bool replace = stamp.blend == StampBlend::Replace;
  const GlProgram* p = ProgramFor(*stampShader, replace ? "REPLACE " : "");
  if (!p || p->failed) return false;
  // The unit square of the brush, placed and turned in pixels (so a turn keeps its shape on a
  // target that is not square), then taken to the target's clip space.
  Vec2 pixels(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  float turn = glm::radians(stamp.rotation);
  Vec2 across(std::cos(turn), std::sin(turn));
  Vec2 up(-across.y, across.x);
  Vec2 axisX = across * stamp.size.x * pixels.x;
  Vec2 axisY = up * stamp.size.y * pixels.y;
  Vec2 origin = stamp.center * pixels - (axisX + axisY) * 0.5f;
  Mat4 model(1);
  model[0] = Vec4(axisX / pixels * 2.0f, 0, 0);
  model[1] = Vec4(axisY / pixels * 2.0f, 0, 0);
  model[3] = Vec4(origin / pixels * 2.0f - 1.0f, 0, 1);

  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
  glViewport(0, 0, target.Width(), target.Height());
  glDisable(GL_SCISSOR_TEST);
  SetCull(CullMode::Off);
  SetDepth(false, false);
  UseProgram(p);
  Material values(stampShader);
  values.SetFloat("strength", stamp.strength);
  ApplyMaterial(*p, &values, stamp.brush.get());
  boundMaterial = nullptr;
  glUniformMatrix4fv(p->builtins.model, 1, GL_FALSE, glm::value_ptr(model));
  glEnable(GL_BLEND);
  blendState = -1;  // set here outside the material modes
  switch (stamp.blend) {
    case StampBlend::Add: glBlendFunc(GL_ONE, GL_ONE); break;
    case StampBlend::Max:
      glBlendFunc(GL_ONE, GL_ONE);
      glBlendEquation(GL_MAX);
      break;
    case StampBlend::Replace: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
  }
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  glBlendEquation(GL_FUNC_ADD);
  return true;
}

void Renderer::Impl::DrawCanvas() {
  if (!canvas) return;
  const CanvasBatch& batch = canvas->OverlayBatch();
  if (batch.commands.empty() || batch.vertices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, ShownFramebuffer());
  glViewport(0, 0, size.x, size.y);
  SetDepth(false, false);
  DrawCanvasBatch(batch, nullptr);
}

void Renderer::Impl::DrawSceneCanvases(const Camera& cam) {
  if (!canvas) return;
  const auto& all = canvas->CameraCanvases();
  if (all.empty()) return;
  // Tested against the scene's depth but not written, so a canvas's graphics draw in their own order.
  SetDepth(true, false);
  for (auto& c : all) {
    if (c.camera ? c.camera.Get() != &cam : !(cam.cullingMask & Layers::Bit(c.layer))) continue;
    if (c.batch.commands.empty() || c.batch.vertices.empty()) continue;
    DrawCanvasBatch(c.batch, &c.toWorld);
  }
}

void Renderer::Impl::DrawCanvasBatch(const CanvasBatch& batch, const Mat4* toWorld) {
  const GlProgram* p = ProgramFor(*canvasShader, "");
  UseProgram(p);
  SetCull(CullMode::Off);
  glUniform1i(p->builtins.inScene, toWorld ? 1 : 0);
  if (toWorld) glUniformMatrix4fv(p->builtins.model, 1, GL_FALSE, glm::value_ptr(*toWorld));
  glUniform4f(p->builtins.clipRect, 0, 0, 0, 0);
  glBindVertexArray(canvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(CanvasVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)),
               batch.indices.data(), GL_STREAM_DRAW);
  int unit = -1;
  for (auto& u : p->properties)
    if (u.name == "mainTex") unit = u.unit;
  int mode = -1;
  bool scissor = false, shaderClip = false;
  for (auto& c : batch.commands) {
    if (c.indexCount == 0 || static_cast<size_t>(c.firstIndex) + c.indexCount > batch.indices.size()) continue;
    int m = static_cast<int>(c.material);
    if (m != mode) {
      glUniform1i(p->builtins.mode, m);
      mode = m;
    }
    if (c.material == CanvasMaterial::Video)
      glUniform4fv(p->builtins.chromaKey, 1, glm::value_ptr(ToVec4(c.chromaKey)));
    SetBlend(c.material == CanvasMaterial::Additive ? BlendMode::Additive : BlendMode::Alpha);
    GLuint tex = TextureId(c.texture ? *c.texture : *white);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(std::max(unit, 0)));
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(canvasVao);  // uploads above may have bound another
    if (toWorld) {
      // In the scene a clip rectangle is not a screen rectangle: the shader cuts in the canvas's plane.
      if (c.clipped) {
        glUniform4f(p->builtins.clipRect, c.clipMin.x, c.clipMin.y, std::max(c.clipMax.x, c.clipMin.x + 1e-4f),
                    c.clipMax.y);
        shaderClip = true;
      } else if (shaderClip) {
        glUniform4f(p->builtins.clipRect, 0, 0, 0, 0);
        shaderClip = false;
      }
    } else if (c.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      Vec2 lo = glm::floor(c.clipMin), hi = glm::ceil(c.clipMax);
      glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), std::max(static_cast<GLsizei>(hi.x - lo.x), 0),
                std::max(static_cast<GLsizei>(hi.y - lo.y), 0));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   BufferOffset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  boundMaterial = nullptr;
}

void Renderer::Impl::DrawFrame(bool intoWindow) {
  stats = {};
  seen.clear();
  programCache.clear();
  stagePasses = {};
  ++passStamp;
  ReleaseDeadTextures(&ReleaseTextureCopy);
  ReleaseDeadMeshes(&ReleaseMeshCopy);
  ResetStateCache();
  EnsureTargets();
  Camera::SetScreenSize(size);

  auto cameras = Camera::All();
  // The blurred copy reads the finished picture back, and render features read the camera's: those
  // frames are drawn into the textures.
  bool neutral = PostIsNeutral();
  bool features = std::any_of(cameras.begin(), cameras.end(),
                              [](const Ref<Camera>& c) { return c && !c->targetTexture && !c->Features().empty(); });
  blurring = blurWanted && blurA && blurA.use_count() > 1;
  frameInWindow = intoWindow && windowOutput && !blurring && (!neutral || (windowHasDepth && !features));
  sceneInWindow = frameInWindow && neutral;
  presented = false;

  glBindFramebuffer(GL_FRAMEBUFFER, sceneInWindow ? 0 : FramebufferOf(*sceneTarget));
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  SetDepth(true, true);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Ref<Camera> main = Camera::Main();
  if (!main && !cameras.empty()) main = cameras.front();
  if (main) ShadowPass(*main);
  for (auto& cam : cameras) {
    if (!cam) continue;
    CatchAtEdge("camera draw", [&] { DrawCamera(*cam); });
  }
  PostAndBlur();
  DrawCanvas();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  for (GLenum e = glGetError(); e != GL_NO_ERROR && stats.deviceErrors < 16; e = glGetError()) {
    if (stats.deviceErrors++ == 0) Log::Error("Render", "the graphics library reported error 0x{:x} this frame", e);
  }
  for (auto& r : RenderComponent::All())
    if (RenderComponent* rc = r.Get()) rc->SetVisible(seen.count(rc) > 0);
  ++frames;
}

Renderer::Renderer() : impl(std::make_unique<Impl>()) {
  impl->post = &post;
  impl->Init();
  current = this;
}

Renderer::~Renderer() {
  impl->Shutdown();
  contextId = 0;
  deviceMeshes = 0;  // the context takes whatever is left with it
  if (current == this) current = nullptr;
}

Renderer& Renderer::Get() {
  if (!current) throw EngineError("no renderer is running");
  return *current;
}

bool Renderer::Exists() { return current != nullptr; }

void Renderer::SetViewportSize(Vec2i pixels) {
  impl->size = glm::max(pixels, Vec2i(1));
  Camera::SetScreenSize(impl->size);
}

Vec2i Renderer::ViewportSize() const { return impl->size; }
void Renderer::SetCanvasSource(const CanvasSource* source) { impl->canvas = source; }
void Renderer::SetAutoDraw(bool on) { impl->autoDraw = on; }

void Renderer::Render() {
  if (impl->autoDraw) {
    Draw();
    return;
  }
  // Frames drawn on demand may be far apart, while cubemaps, blits and stamps upload meshes and
  // textures in between: what died this frame gives its device memory back now all the same.
  ReleaseDeadTextures(&ReleaseTextureCopy);
  ReleaseDeadMeshes(&ReleaseMeshCopy);
}

void Renderer::Draw() { impl->DrawFrame(true); }

void Renderer::SetWindowOutput(bool on) { impl->windowOutput = on; }

void Renderer::Present() {
  if (!impl->frameTarget) return;
  if (impl->frameInWindow) {
    impl->presented = true;  // the host swaps the window next: what it holds is no longer readable
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->FramebufferOf(*impl->Shown()));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Vec2i s = impl->size;
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // One frame is filled while the next is prepared: wait for the one before. A frame with a shadow
  // map is let finish now instead: the rasteriser holds its casters twice (in the map and in the
  // view), two such frames queued hold some 20 MB more, and those frames gain little, as they are not
  // held up by the filling the way a frame without shadows is.
  auto wait = [&] {
    constexpr GLuint64 SECOND = 1'000'000'000;  // ns; a frame that takes longer is let go
    glClientWaitSync(impl->inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, SECOND);
    glDeleteSync(impl->inFlight);
    impl->inFlight = nullptr;
  };
  if (impl->inFlight) wait();
  impl->inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (impl->pass.shadows) wait();
}

uint64_t Renderer::FramesDrawn() const { return impl->frames; }

Image Renderer::Capture() {
  if (!impl->frameTarget) return {};
  // A frame handed to the window is drawn again into the textures to be read.
  if (impl->frameInWindow && impl->presented) {
    impl->DrawFrame(false);
    --impl->frames;  // the same frame, once more
  }
  Vec2i s = impl->size;
  Image image(s.x, s.y);
  glBindFramebuffer(GL_FRAMEBUFFER, impl->ShownFramebuffer());
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

std::shared_ptr<Texture> Renderer::BlurredScene() {
  impl->blurWanted = true;
  impl->EnsureTargets();
  return impl->blurA;
}

void Renderer::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target,
                    const Material& material) {
  if (!source) return;
  impl->EnsureTargets();
  impl->ResetStateCache();
  impl->BlitInto(*source, target.get(), material);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::SupportsStamps() const { return halfFloatTargets; }

bool Renderer::Stamp(const std::shared_ptr<Texture>& target, const BrushStamp& stamp) {
  if (!SupportsStamps() || !target || !target->IsRenderTarget() || !stamp.brush) return false;
  impl->ResetStateCache();
  bool drawn = impl->StampInto(*target, stamp);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return drawn;
}

void Renderer::DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Mat4& pose,
                        Ref<Camera> camera, int submesh) {
  if (!mesh || !material) return;
  bool any = !camera;
  impl->requested.push_back({std::move(mesh), std::move(material), pose, camera, any, submesh});
}

void Renderer::BeginFrame() { impl->requested.clear(); }

CubemapColors Renderer::RenderCubemap(Vec3 position, const CubemapOptions& options) {
  impl->EnsureTargets();
  return impl->Cubemap(position, options);
}

Color CubemapColors::Average() const {
  Color sum{0, 0, 0, 0};
  for (const Color& c : faces) sum = Color{sum.r + c.r / 6, sum.g + c.g / 6, sum.b + c.b / 6, 1};
  return sum;
}

Color CubemapColors::Toward(Vec3 direction) const {
  float len = glm::length(direction);
  if (len <= 0) return Average();
  Vec3 d = direction / len;
  // Each axis contributes the face on its side, weighted by the square of its share.
  const float weights[6] = {std::max(d.x, 0.0f), std::max(-d.x, 0.0f), std::max(d.y, 0.0f),
                            std::max(-d.y, 0.0f), std::max(d.z, 0.0f), std::max(-d.z, 0.0f)};
  Vec3 sum(0);
  float total = 0;
  for (size_t i = 0; i < 6; ++i) {
    float w = weights[i] * weights[i];
    sum += Vec3(faces[i].r, faces[i].g, faces[i].b) * w;
    total += w;
  }
  sum /= std::max(total, 1e-6f);
  return Color{sum.x, sum.y, sum.z, 1};
}

const RenderStats& Renderer::Stats() const { return impl->stats; }

size_t Renderer::DeviceMeshCount() const { return deviceMeshes; }

bool Renderer::HoldsCapture(const Texture& cubemap) const {
  const auto& d = cubemap.Device();
  return cubemap.IsCubemap() && d.context == contextId && d.texture != 0 && d.uploadedVersion != 0 &&
         d.uploadedVersion == cubemap.CubemapCaptures();
}

bool Renderer::SupportsTarget(PixelFormat format) const { return format != PixelFormat::R16 || halfFloatTargets; }

}  // namespace dravik
