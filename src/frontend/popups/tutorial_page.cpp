/*
 * Steps through parallel lists of pictures and descriptions. Initialize stores the lists, makes
 * the dots, starts the picture loads together and ends in SetIndex(0). SetIndex and the load
 * callbacks both go through RefreshImage, so a picture shows whether it arrives before or after
 * its page is opened. Build has to run first, because the dots need its proto_Dot and dotRoot.
 */
#include "frontend/popups/tutorial_page.h"

#include <algorithm>

namespace dravik {

int TutorialPage::PageCount() const {
  // The longer list decides, so 3 pictures with 1 description still give 3 pages.
  return static_cast<int>(std::max(imageIds.size(), descriptionTags.size()));
}

void TutorialPage::Initialize(const std::string& titleTag, std::vector<std::string> images,
                              std::vector<std::string> descriptions, std::function<void()> close) {
  Clear();
  imageIds = std::move(images);
  descriptionTags = std::move(descriptions);
  onClose = std::move(close);
  if (proto_Dot && dotRoot)
    for (int i = 0; i < PageCount(); ++i)
      if (auto dot = proto_Dot(ui::Node(dotRoot))) dots.push_back(dot);
  // Sized before a load starts: a callback that found sprites shorter than its index would drop
  // its picture.
  sprites.assign(imageIds.size(), std::nullopt);
  spriteInstances.assign(imageIds.size(), {});
  for (size_t i = 0; i < imageIds.size(); ++i) {
    if (imageIds[i].empty()) continue;
    spriteInstances[i] = AddressablesManager::LoadAsset<Texture>(imageIds[i], AssetLoadMode::Scene);
    spriteInstances[i].Completed(Bind([this, i](std::shared_ptr<const Texture> texture) {
      if (!texture || i >= sprites.size()) return;  // a failed picture keeps the spinner going
      sprites[i] = ui::Sprite{.texture = std::move(texture)};
      RefreshImage();
    }));
  }
  if (textTitle) textTitle->SetTag(titleTag);
  SetIndex(0);
}

void TutorialPage::SetIndex(int index) {
  // The inner max keeps the upper bound at 0 when there are no pages, since clamp needs low <=
  // high. With 3 pages, 5 becomes 2 and -1 becomes 0.
  currentIndex = std::clamp(index, 0, std::max(PageCount() - 1, 0));
  for (size_t i = 0; i < dots.size(); ++i)
    if (dots[i]) dots[i]->SetColor(Color::White().WithAlpha(static_cast<int>(i) == currentIndex ? 1.0f : 0.5f));
  if (buttonPrev) buttonPrev->SetInteractable(currentIndex > 0);
  auto at = static_cast<size_t>(currentIndex);
  if (textDescription && at < descriptionTags.size()) textDescription->SetTag(descriptionTags[at]);
  RefreshImage();
}

void TutorialPage::RefreshImage() {
  auto at = static_cast<size_t>(currentIndex);
  if (currentIndex < 0 || at >= sprites.size()) return;
  const auto& sprite = sprites[at];
  if (spinner) spinner->SetActive(!sprite);
  if (!image) return;
  if (sprite) image->SetSprite(*sprite);
  image->SetAlpha(sprite ? 1.0f : 0.0f);
}

void TutorialPage::Clear() {
  for (auto& dot : dots)
    if (dot) Object::Destroy(dot->OwnerRef());
  dots.clear();
  ReleaseSprites();
}

void TutorialPage::OnClick_Next() {
  if (currentIndex < PageCount() - 1) {
    SetIndex(currentIndex + 1);
    return;
  }
  // Copied first, so the call after PopSelf does not read a member of a page that was just popped.
  auto close = onClose;
  PopSelf();
  if (close) close();
}

void TutorialPage::OnHide() {
  Page::OnHide();
  ReleaseSprites();
}

void TutorialPage::ReleaseSprites() {
  for (auto& handle : spriteInstances) handle.Release();
  spriteInstances.clear();
  sprites.clear();
}

}  // namespace dravik
