// Titles that stand in the 3D world, built from per-letter models: a string becomes a row of letter
// meshes that is fitted into a box (scaled down, never up, on one line), aligned and drawn with a face
// and an outline material for every camera. Letters advance along -x; the box is boxWidth along x and
// boxHeight along z. A language without its own letter set (and a text given an explicit font) shows
// as a flat label in the same box instead, which also shapes right-to-left scripts.
//
//   auto title = object->Add<TextObject3D>();
//   title->fontAssetManager = letters;  // may stay empty: every language then uses the flat label
//   title->SetText("Finish");
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_component.h"
#include "engine/text/text_mesh.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

// One language's letter set: the letters with their meshes and extra advance.
struct FontAsset3D {
  struct CharItem {
    char32_t letter = 0;
    std::shared_ptr<const Mesh> mesh;  // none: a space
    float kerning = 0;
    Vec3 modelScale{1};
    Quat modelRotation{1, 0, 0, 0};
  };
  std::vector<CharItem> characters;
  float fontHeight = 0.65f;
  float fontDepth = 0.15f;
  float fontOverrideKerning = 0;
};

struct FontAsset3DManager {
  struct FontAsset3DItem {
    Language lang = Language::English;
    std::shared_ptr<const FontAsset3D> fontAsset;
  };
  std::vector<FontAsset3DItem> fontAssets;
  // The first entry of the language; none without one.
  std::shared_ptr<const FontAsset3D> GetFontAsset(Language language) const;
};

// The flat label that stands in for missing letter models.
class RichTextFallback : public Component {
 public:
  static constexpr float FONT_SIZE_MIN = 1.0f;
  static constexpr float FONT_SIZE_MAX = 8.0f;
  static constexpr float METRES_PER_POINT = 0.01f;
  static constexpr float OUTLINE_SHARE = 0.06f;  // of the font size
  // The label's turn within the text object (Euler degrees): about x into the row's plane, and about
  // y to face along it.
  static constexpr Vec3 LOCAL_TURN{90, 180, 0};

  // A child of the parent, turned to face along the text object's reading direction.
  static Ref<RichTextFallback> CreateObject(Ref<Object> parent);
  Ref<TextMesh> TextComponent() const { return label; }
  bool RightToLeft() const { return rightToLeft; }
  void Refresh();
  struct SetContentData {
    std::string text;
    std::string fontAsset;
    std::shared_ptr<const Material> fontMaterial;  // none: the label's own rim
    int horizontalAlign = 0, verticalAlign = 0;
    Vec3 box{0};
    Color color = Color::White();
  };
  // Applied at once while the label is active in the scene; otherwise the label is switched off and
  // the content is applied at the first frame it is active again.
  void SetContent(const std::string& text, const std::string& font, std::shared_ptr<const Material> fontMaterial,
                  Vec3 box, int horizontalAlign, int verticalAlign, Color color);
  bool ContentDeferred() const { return deferSetContent; }
  void Update() override;

 private:
  void ApplyContent();

  Ref<TextMesh> label;
  bool rightToLeft = false;
  SetContentData setContentData;
  bool deferSetContent = false;
};

class TextObject3D : public RenderComponent {
 public:
  static constexpr float SPACE_WIDTH = 0.3f;
  enum class HorizontalAlign { Center = 0, Left = 1, Right = 2 };
  enum class VerticalAlign { Center = 0, Top = 1, Bottom = 2 };

  struct Glyph {
    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = false;
  };

  std::shared_ptr<const FontAsset3DManager> fontAssetManager;
  float bigScaleModifier = 1.1f;
  float letterSpacing = -0.16f;
  bool disableOutline = false;
  bool castShadowsGlyphs = false;
  HorizontalAlign horizontalAlign = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Center;
  float boxWidth = 0, boxHeight = 0;  // 0 or less: no limit

  const std::string& Text() const { return text; }
  // Drops every backslash-n pair, then lays out again when the text changed.
  void SetText(std::string value);
  void Refresh(bool force);
  void SetPrimaryMaterial(std::shared_ptr<Material> m) { primaryMaterial = std::move(m); }
  void SetSecondaryMaterial(std::shared_ptr<Material> m) { secondaryMaterial = std::move(m); }
  // An explicit font for the flat label (empty: none) and its material (none: the label's own rim);
  // shown at the next layout.
  void SetRichTextFontOverride(std::string font, std::shared_ptr<const Material> material = nullptr) {
    richTextFontOverride = std::move(font);
    richTextFontMaterial = std::move(material);
    fallbackFontSet = false;
  }
  void Show(bool on) { renderText = on; }
  void ToggleRenderers(bool on) { renderText = on; }
  void ScaleBig() { Owner().SetLocalScale(Vec3(bigScaleModifier)); }
  void ScaleNormal() { Owner().SetLocalScale(Vec3(1)); }

  bool Initialized() const { return initializedLanguage.has_value(); }
  bool UseFallback() const { return useFallback; }
  const std::string& RichTextFontOverride() const { return richTextFontOverride; }
  Ref<RichTextFallback> FallbackComponent() const;
  const std::vector<Glyph>& Glyphs() const { return glyphs; }
  float Scale() const { return scale; }
  bool RenderText() const { return renderText; }

  void OnEnable() override;
  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  struct CharAsset {
    char32_t letter = 0;
    const FontAsset3D::CharItem* item = nullptr;
  };
  void LoadCharacters();
  void GenerateText();

  std::shared_ptr<const FontAsset3D> font;
  std::string text;
  std::shared_ptr<Material> primaryMaterial, secondaryMaterial;
  std::map<char32_t, CharAsset> charDict;
  bool renderText = false;
  std::vector<Glyph> glyphs;
  std::string richTextFontOverride;
  std::shared_ptr<const Material> richTextFontMaterial;
  bool fallbackFontSet = false;  // the override above came from the fallback, not from a caller
  float fontHeight = 0.65f, fontDepth = 0.15f, fontOverrideKerning = 0;
  std::optional<Language> initializedLanguage;
  float scale = 1;
  std::string generatedText;
  bool useFallback = false;
  bool started = false;
  mutable std::vector<Mat4> matrices;
};

}  // namespace dravik
