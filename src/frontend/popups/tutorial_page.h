// The paged picture viewer of "TUTORIAL": a title, one streamed picture and one description per page,
// a row of page dots, and previous and next buttons. Next on the last page closes it and runs the close
// action. A picture that has not come yet (or never comes) shows the spinner in its place.
//
//   if (auto tutorial = PageManager::Require().Push<TutorialPage>(PageIds::Popup::TUTORIAL))
//     tutorial->Initialize("TUTORIAL_NITRO", {"ui/tutorials/nitro_1"}, {"TUTORIAL_NITRO_1"}, {});
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/graphic.h"
#include "frontend/pages/page.h"
#include "toolbox/assets/addressables_manager.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class TutorialPage : public Page {
 public:
  // Scene parts.
  Ref<TextLocalized> textTitle, textDescription;
  Ref<ui::Image> image;
  Ref<Object> spinner;
  Ref<ui::Button> buttonNext, buttonPrev;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  std::function<Ref<ui::Image>(ui::Node parent)> proto_Dot;
  Ref<Object> dotRoot;

  void Initialize(const std::string& titleTag, std::vector<std::string> imageIds,
                  std::vector<std::string> descriptionTags, std::function<void()> onClose);
  void SetIndex(int index);
  void RefreshImage();
  // Drops the dots and the pictures.
  void Clear();
  void OnClick_Next();
  void OnClick_Prev() { SetIndex(currentIndex - 1); }

  int CurrentIndex() const { return currentIndex; }
  int PageCount() const;
  const std::vector<Ref<ui::Image>>& Dots() const { return dots; }

  void OnHide() override;

 protected:
  void Build(ui::Node content) override;

 private:
  void ReleaseSprites();

  std::vector<std::optional<ui::Sprite>> sprites;
  std::vector<std::string> imageIds, descriptionTags;
  std::function<void()> onClose;
  std::vector<Ref<ui::Image>> dots;
  std::vector<AssetInstance<Texture>> spriteInstances;
  int currentIndex = 0;
};

}  // namespace dravik
