/*
 * Shows a resource value on a card. UIResourceLayout turns a plain value into a ResourceVisual,
 * switches on the one face that suits its type and passes the visual on. The face writes texts,
 * colours and badges at once, then subscribes its icon to the picture, which may come later. Parts
 * a face lacks are skipped, so the same filling code serves all four faces.
 */
#include "frontend/widgets/resources/ui_resource_layout.h"

#include "toolbox/localization/localization_helper.h"

namespace dravik {
namespace {

using enum ResourceType;

void Show(const Ref<TextLocalized>& label, bool on) {
  if (label) label->SetTextEnabled(on);
}
void Tint(const Ref<TextLocalized>& label, Color c) {
  if (label && label->TextComponent()) label->TextComponent()->SetColor(c);
}

}  // namespace

void UIResourceLayoutType::Initialize(const std::shared_ptr<ResourceVisual>& visual) {
  if (!visual) return;
  // The icon's hold on the previous visual goes with the new subscription below.
  activeVisual = visual;
  auto& v = *visual;
  bool lootbox = v.IsLootbox();
  if (textTitle) {
    // When the item and its type share one tag, the title is hidden and the subtitle alone carries
    // the name, so it isn't shown twice.
    Show(textTitle, v.itemTag != v.typeTag);
    textTitle->SetTag(v.type == Blueprint ? v.extraTag : v.typeTag);
    Tint(textTitle, Color::White());
  }
  if (textSubtitle) {
    textSubtitle->SetTag(v.itemTag);
    Tint(textSubtitle, v.color);
  }
  if (textDescription) {
    if (v.type == Perk)
      textDescription->SetFormat(v.extraTag, {std::to_string(v.amount)});
    else
      textDescription->SetTag(v.extraTag);
  }
  if (classBg) {
    bool shown = (v.type == ImportPart || v.type == Blueprint) && !v.classTag.empty();
    classBg->SetColor(v.color);
    classBg->SetEnabled(shown);
  }
  if (classText) {
    if (lootbox) {
      if (v.classTag.empty())
        classText->SetTag("");
      else
        classText->SetFormat("GENERAL_TIER_FORMAT", {v.classTag});
    } else {
      classText->SetTag(v.classTag);
    }
    Show(classText, !v.classTag.empty());
  }
  if (textRarity) {
    bool shown = v.type == Blueprint && v.rarity != Rarity::Undefined;
    Show(textRarity, shown);
    if (shown) {
      textRarity->SetTag(LocalizationHelper::FindRarityTag(RarityName(v.rarity)));
      Tint(textRarity, v.color);
    }
  }
  if (textAmount) {
    // A loot box shows a bare count and only from 2 up. Other values get a plus sign, so 5 reads
    // "+5" and 0 reads "+0", while -1 means no amount and hides the label.
    if (lootbox) {
      textAmount->Debug_SetText(std::to_string(v.amount));
      Show(textAmount, v.amount > 1);
    } else {
      textAmount->Debug_SetText("+" + std::to_string(v.amount));
      Show(textAmount, v.amount != -1);
    }
    Tint(textAmount, v.color);
  }
  if (imageType) {
    bool shown = (v.type == Blueprint || v.type == MentorToken) && v.typeSprite;
    imageType->SetEnabled(shown);
    if (v.typeSprite) imageType->SetSprite(*v.typeSprite);
    imageType->SetColor(v.type == Blueprint ? v.color : Color::White());
  }
  if (bgBadge) {
    bgBadge->SetEnabled(v.type != Perk);
    Color c = v.color;
    // The badge is the halfway mix of the value's colour and opaque black: (1, 0.5, 0, 1) becomes
    // (0.5, 0.25, 0, 1), and an alpha of 0 still gives 0.5.
    bgBadge->SetColor({(c.r + 0) / 2, (c.g + 0) / 2, (c.b + 0) / 2, (c.a + 1) / 2});
  }
  if (imageReward) {
    imageReward->Release();
    if (v.placeholderSprite) imageReward->SetPlaceholderSprite(*v.placeholderSprite);
    // GetStreamingCallback turns the spinner on before the subscription is made. A visual that is
    // already ready calls the handler inside SubscribeSpriteStreamed, which turns the spinner off
    // again.
    imageReward->Hold(visual->SubscribeSpriteStreamed(imageReward->GetStreamingCallback(true)));
    imageReward->SetColor(v.type == Customization ? v.color : Color::White());
  }
}

// Initialize sets these text colours anew, so a face has to be filled first and greyed afterwards.
void UIResourceLayoutType::MakeGrayScale(bool value) {
  if (value) {
    Tint(textSubtitle, GRAY);
    Tint(textRarity, GRAY);
    Tint(textAmount, GRAY);
  }
  auto material = value ? CanvasMaterial::Greyscale : CanvasMaterial::Normal;
  for (auto& image : {imageType, classBg, bgBadge})
    if (image) image->SetMaterial(material);
  if (imageReward && imageReward->Image()) imageReward->Image()->SetMaterial(material);
}

void UIResourceLayout::OnEnable() { SetSelected(selected); }

void UIResourceLayout::Initialize(const ResourceValue& value) { Initialize(ResourceVisual::Get(value)); }

// All faces go off first, so a reused card never keeps the face of its last value. A null visual,
// or a type whose own face is absent, leaves the card without a face; there is no fallback to the
// generic one.
void UIResourceLayout::Initialize(const std::shared_ptr<ResourceVisual>& visual) {
  for (auto& layout : {layoutGeneric, layoutBlueprint, layoutLootbox, layoutPerk})
    if (layout) layout->Owner().SetActive(false);
  if (!visual) return;
  Ref<UIResourceLayoutType> target = layoutGeneric;
  if (visual->IsLootbox()) target = layoutLootbox;
  if (visual->type == Perk) target = layoutPerk;
  if (visual->type == Blueprint) target = layoutBlueprint;
  if (!target) return;
  target->Owner().SetActive(true);
  target->Initialize(visual);
}

// Empty before the first Initialize and after one that found nothing to show.
Ref<UIResourceLayoutType> UIResourceLayout::Shown() const {
  for (auto& layout : {layoutGeneric, layoutBlueprint, layoutLootbox, layoutPerk})
    if (layout && layout->Owner().ActiveSelf()) return layout;
  return {};
}

void UIResourceLayout::SetSelected(bool value) {
  selected = value;
  if (selectionBorder) selectionBorder->SetActive(value);
}

void UIResourceLayout::MakeGrayscale(bool value) {
  for (auto& layout : {layoutBlueprint, layoutLootbox, layoutGeneric})
    if (layout) layout->MakeGrayScale(value);
}

}  // namespace dravik
