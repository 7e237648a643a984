/*
 * Lays a string out as a row of letter meshes, or hands it to a flat label when there is no letter
 * set or a font override is given. SetText and the first OnEnable lead to Refresh, which loads the
 * language's letters if needed and calls GenerateText. That either fills glyphs, which Submit
 * later turns into draw items, or passes text, box and colour to a RichTextFallback child. The
 * label applies the content at once or keeps it until its next Update. renderText decides whether
 * the letters are drawn, so it stays false while the label stands in.
 */
#include "toolbox/text/text_object_3d.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "engine/text/utf8.h"

namespace dravik {
namespace {
char32_t Lower(char32_t c) {
  // The invariant lower case of the letters a letter set can hold.
  if (c < 0x80) return static_cast<char32_t>(std::tolower(static_cast<int>(c)));
  return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}
std::string LowerUtf8(const std::string& text) {
  std::string out;
  for (char32_t c : text::DecodeUtf8(text)) text::AppendUtf8(out, Lower(c));
  return out;
}
}  // namespace

std::shared_ptr<const FontAsset3D> FontAsset3DManager::GetFontAsset(Language language) const {
  for (auto& item : fontAssets)
    if (item.lang == language) return item.fontAsset;
  return {};
}

// --- the flat label ---

Ref<RichTextFallback> RichTextFallback::CreateObject(Ref<Object> parent) {
  auto child = Object::Create("RichTextFallback", parent);
  child->SetLayer(parent->Layer());
  child->SetLocalPosition(Vec3(0));
  child->SetLocalScale(Vec3(1));
  child->SetLocalEulerAngles(LOCAL_TURN);
  auto fallback = child->Add<RichTextFallback>();
  fallback->Refresh();
  return fallback;
}

void RichTextFallback::Refresh() {
  rightToLeft = LocalizationHelper::SelectedLanguage() == Language::Arabic;
  // The TextMesh is fetched or added on the first call, so Refresh must run before anything else
  // touches label; CreateObject and SetContent both see to that.
  if (!label) label = Owner().GetOrAdd<TextMesh>();
  label->style.wrap = false;
  label->style.italic = true;
  label->style.language = std::string(LocalizationHelper::GetLanguageCode(LocalizationHelper::SelectedLanguage()));
  label->castShadows = false;
  label->Changed();
}

void RichTextFallback::SetContent(const std::string& text, const std::string& font,
                                  std::shared_ptr<const Material> fontMaterial, Vec3 box, int horizontalAlign,
                                  int verticalAlign, Color color) {
  Refresh();
  setContentData = {text, font, std::move(fontMaterial), horizontalAlign, verticalAlign, box, color};
  if (Owner().ActiveInHierarchy()) {
    deferSetContent = false;
    ApplyContent();
  } else {
    label->SetEnabled(false);
    deferSetContent = true;
  }
}

void RichTextFallback::Update() {
  if (!deferSetContent) return;
  deferSetContent = false;
  ApplyContent();
}

void RichTextFallback::ApplyContent() {
  auto& data = setContentData;
  auto& style = label->style;
  style.color = data.color;
  // Sized to fill the box's height, within the label's range, and shrunk to its width.
  Vec3 box = data.box;
  // A box 0.65 high gives 0.65 / 0.01 / 1.3 = 50 points. The limits are 10 and 80 points, reached
  // at heights of 0.13 and 1.04, and a box without a height takes 80.
  float points = box.y > 0 ? std::clamp(box.y / METRES_PER_POINT / 1.3f, FONT_SIZE_MIN * 10, FONT_SIZE_MAX * 10)
                           : FONT_SIZE_MAX * 10;
  style.size = points;
  // The headline face with its thin dark rim, which keeps it readable over a bright sky; a font
  // material may give the rim its own colour and width (a share of the font size).
  style.weight = FontWeight::Bold;
  style.outlineColor = Color::Rgb(0x14171c, 0.85f);
  style.outlineWidth = points * OUTLINE_SHARE;
  if (auto& m = data.fontMaterial) {
    if (m->HasValue("_OutlineColor")) style.outlineColor = m->GetColor("_OutlineColor");
    if (m->HasValue("_OutlineWidth")) style.outlineWidth = points * m->GetFloat("_OutlineWidth");
  }
  int horizontalAlign = data.horizontalAlign, verticalAlign = data.verticalAlign;
  style.align = horizontalAlign == 1 ? HAlign::Left : horizontalAlign == 2 ? HAlign::Right : HAlign::Center;
  label->pivot = {horizontalAlign == 1 ? 0.0f : horizontalAlign == 2 ? 1.0f : 0.5f,
                  verticalAlign == 1 ? 1.0f : verticalAlign == 2 ? 0.0f : 0.5f};
  // Back to full scale before measuring, so the shrink of an earlier text is not carried over. A
  // label measured 4 wide for a box 2 wide then gets 0.01 * 2 / 4 = 0.005.
  label->metresPerPixel = METRES_PER_POINT;
  label->SetText(data.text);
  label->Changed();
  Vec2 size = label->Size();
  if (box.x > 0 && size.x > box.x) label->metresPerPixel = METRES_PER_POINT * box.x / size.x;
  label->Changed();
  if (!data.fontAsset.empty()) style.font = data.fontAsset;
  // box.z carries the font depth, so the label sits half that depth along y from the text object's
  // origin.
  Owner().SetLocalPosition({0, box.z / 2, 0});
  label->SetEnabled(true);
}

// --- the text object ---

Ref<RichTextFallback> TextObject3D::FallbackComponent() const {
  for (auto& child : Owner().Children())
    if (auto f = child->Get<RichTextFallback>()) return f;
  return {};
}

void TextObject3D::SetText(std::string value) {
  // Each search starts again from the front, so a pair that forms when its neighbours close up is
  // removed too: two backslashes followed by two n's leave nothing.
  for (size_t at; (at = value.find("\\n")) != std::string::npos;) value.erase(at, 2);
  text = std::move(value);
  Refresh(false);
}

void TextObject3D::OnEnable() {
  RenderComponent::OnEnable();
  // Later enables keep the existing layout; just the first one forces it.
  if (started) return;
  started = true;
  Refresh(true);
}

void TextObject3D::Refresh(bool force) {
  auto language = LocalizationHelper::SelectedLanguage();
  // A loaded set is kept until the selected language changes. Replacing the manager's entry, or
  // forcing a refresh, does not make this text drop the font it holds.
  if (!initializedLanguage || *initializedLanguage != language) LoadCharacters();
  if (!force && generatedText == text) return;
  GenerateText();
}

void TextObject3D::LoadCharacters() {
  auto language = LocalizationHelper::SelectedLanguage();
  font = fontAssetManager ? fontAssetManager->GetFontAsset(language) : nullptr;
  if (!font) {
    // Unloaded, so the next refresh tries again and a change back finds its letters anew.
    useFallback = true;
    initializedLanguage.reset();
    charDict.clear();
    return;
  }
  fontHeight = font->fontHeight;
  fontDepth = font->fontDepth;
  fontOverrideKerning = font->fontOverrideKerning;
  charDict.clear();
  // Keys are lower case because GenerateText lowers the text before looking letters up, so a set
  // with just "A" also serves "a". If both cases are present, the later entry wins. The stored
  // item pointers reach into font->characters and stay valid because the font member keeps that
  // asset alive.
  for (auto& item : font->characters)
    if (item.letter != 0) charDict[Lower(item.letter)] = {item.letter, &item};
  initializedLanguage = language;
  // Back to letter models: what the flat label needed goes with it.
  useFallback = false;
  // Just a font chosen by GenerateText is removed. One set by a caller has fallbackFontSet false,
  // survives the change of language and keeps the text on the flat label.
  if (fallbackFontSet) {
    richTextFontOverride.clear();
    richTextFontMaterial = nullptr;
    fallbackFontSet = false;
  }
  if (auto fallback = FallbackComponent()) fallback->Owner().SetActive(false);
}

void TextObject3D::GenerateText() {
  // Runs again on each fallback layout, so the label's font follows the active language, but it
  // leaves a caller's override untouched.
  if (useFallback && (richTextFontOverride.empty() || fallbackFontSet)) {
    auto active = LocalizationHelper::GetActiveFont("Headline SDF");
    richTextFontOverride = active ? active->font : std::string("sans");
    // The engine's labels draw their rim from the style, not from a per-language font material.
    richTextFontMaterial = nullptr;
    fallbackFontSet = true;
  }
  glyphs.clear();
  renderText = false;
  if (text.empty()) {
    if (auto fallback = FallbackComponent()) fallback->Owner().SetActive(false);
    return;
  }
  if (!richTextFontOverride.empty()) {
    auto fallback = FallbackComponent();
    if (!fallback) fallback = RichTextFallback::CreateObject(OwnerRef());
    fallback->Owner().SetActive(true);
    Color color = Color::White();
    if (primaryMaterial && primaryMaterial->HasValue("_Color")) color = primaryMaterial->GetColor("_Color");
    fallback->SetContent(text, richTextFontOverride, richTextFontMaterial, {boxWidth, boxHeight, fontDepth},
                         static_cast<int>(horizontalAlign), static_cast<int>(verticalAlign), color);
    generatedText = text;
    return;
  }
  if (!Initialized()) return;
  if (auto fallback = FallbackComponent()) fallback->Owner().SetActive(false);
  // Lowers the stored text itself, so Text() returns "finish" after SetText("Finish"). The flat
  // label branch above returns earlier and keeps the case.
  text = LowerUtf8(text);
  generatedText = text;
  // One scratch row shared by every text object.
  static std::vector<Glyph> tempGlyphs = [] {
    std::vector<Glyph> v;
    v.reserve(50);
    return v;
  }();
  // The scratch row is static and unguarded, so layouts of different text objects must not run at
  // the same time.
  tempGlyphs.clear();
  float advance = 0;
  for (char32_t c : text::DecodeUtf8(text)) {
    auto it = charDict.find(c);
    if (it == charDict.end()) continue;  // not in the set: no room taken
    auto& item = *it->second.item;
    float step = SPACE_WIDTH;
    if (item.mesh) {
      Glyph g;
      g.localRotation = item.modelRotation;
      g.localScale = item.modelScale;
      g.mesh = item.mesh;
      g.castShadows = castShadowsGlyphs;
      g.materials = disableOutline ? std::vector<std::shared_ptr<Material>>{primaryMaterial}
                                   : std::vector<std::shared_ptr<Material>>{primaryMaterial, secondaryMaterial};
      // The letter is placed at the advance reached so far, before its own step is added; the
      // minus sign makes the row run along -x.
      g.localPosition = {-advance, 0, 0};
      // A mesh 0.6 wide at model scale 1, with no kerning and the default letterSpacing of -0.16,
      // advances by 0.44. An entry without a mesh advances by SPACE_WIDTH, and its kerning is not
      // used.
      step = fontOverrideKerning + item.kerning + letterSpacing + item.modelScale.x * item.mesh->LocalBounds().Size().x;
      tempGlyphs.push_back(std::move(g));
    }
    advance += step;
  }
  // Comparing before dividing keeps both factors at 1 or below and rules out a zero divisor. An
  // advance of 4 in a box 2 wide gives 0.5; if the height fits, sz is 1 and the smaller factor,
  // 0.5, scales both directions.
  float sx = boxWidth > 0 && std::abs(advance) > std::abs(boxWidth) ? std::abs(boxWidth / advance) : 1;
  float sz = boxHeight > 0 && std::abs(fontHeight) > std::abs(boxHeight) ? std::abs(boxHeight / fontHeight) : 1;
  scale = std::min(sx, sz);
  // hx is where the row starts, and it ends at hx minus the scaled advance. For an advance of 1 at
  // scale 1 in a box 2 wide, Left runs from 1 to 0, Right from 0 to -1 and Center from 0.5 to
  // -0.5.
  float hx = horizontalAlign == HorizontalAlign::Right  ? advance * scale - boxWidth / 2
             : horizontalAlign == HorizontalAlign::Left ? boxWidth / 2
                                                        : advance * scale / 2;
  float vz = verticalAlign == VerticalAlign::Top      ? fontHeight * scale - boxHeight / 2
             : verticalAlign == VerticalAlign::Bottom ? boxHeight / 2
                                                      : fontHeight * scale / 2;
  for (auto& g : tempGlyphs) {
    // Scale first, then shift: the offsets hx and vz already include the scale and would otherwise
    // be scaled twice.
    g.localPosition *= scale;
    g.localScale *= scale;
    g.localPosition += Vec3(hx, fontDepth * scale, vz);
  }
  // Copied rather than moved, so the scratch row keeps its capacity for the next layout.
  glyphs = tempGlyphs;
  tempGlyphs.clear();
  renderText = true;
}

std::optional<Bounds> TextObject3D::WorldBounds() const { return std::nullopt; }

void TextObject3D::Submit(DrawList& out, const Camera&) const {
  if (!renderText) return;
  matrices.resize(glyphs.size());
  const Mat4& world = Owner().LocalToWorld();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    auto& g = glyphs[i];
    if (!g.mesh) continue;
    matrices[i] = world * Trs(g.localPosition, g.localRotation, g.localScale);
    // The material's index is also the submesh it draws: the primary material draws submesh 0 and
    // the secondary one submesh 1. A material that is not set skips its submesh.
    for (size_t m = 0; m < g.materials.size(); ++m) {
      if (!g.materials[m]) continue;
      DrawItem item;
      // The draw item takes raw pointers to a mesh and material owned by glyphs, so the glyphs
      // must not be rebuilt while the draw list is still in use.
      item.mesh = g.mesh.get();
      item.submesh = g.materials.size() == 1 ? 0 : static_cast<int>(m);
      item.material = g.materials[m].get();
      item.model = matrices[i];
      item.castShadows = g.castShadows;
      item.receiveShadows = false;
      out.Add(item);
    }
  }
}

}  // namespace dravik
