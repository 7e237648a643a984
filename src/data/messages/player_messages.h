// Messages the server leaves for the player (with rewards to collect) and the picture popups it defines.
#pragma once

#include <string>
#include <vector>

#include "data/common/reward_wrapper.h"

namespace dravik {

struct DataPlayerMessageItem {
  std::string titleTag;    // text key
  std::string contentTag;  // text key
  std::string imageAddress;  // a picture's web URL or asset address; may be empty
  std::optional<RewardWrapper> rewards;

  void Describe(json::Fields& f) {
    f("titleTag", titleTag)("contentTag", contentTag)("imageAddress", imageAddress, json::Presence::Optional)(
        "rewards", rewards);
  }
};

struct DataPlayerMessage {
  std::string id;
  std::vector<DataPlayerMessageItem> items;

  void Describe(json::Fields& f) { f("id", id)("items", items); }
};

// One text laid over a popup's picture, in canvas units of the picture.
struct DataDynamicText {
  std::string localizationTag;
  int32_t fontSizeMax = 0;
  float x = 0, y = 0, width = 0, height = 0;

  void Describe(json::Fields& f) {
    f("localizationTag", localizationTag)("fontSizeMax", fontSizeMax)("x", x)("y", y)("width", width)("height",
                                                                                                     height);
  }
};

struct DataDynamicPopup {
  std::string imageUrl;
  std::vector<DataDynamicText> texts;
  bool autoDisplay = false;  // shown by itself once per event

  void Describe(json::Fields& f) {
    f("imageUrl", imageUrl)("texts", texts, json::Presence::Optional)("autoDisplay", autoDisplay,
                                                                      json::Presence::Optional);
  }
};

}  // namespace dravik
