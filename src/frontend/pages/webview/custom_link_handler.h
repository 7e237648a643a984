// Makes the links of a rich-text label open their pages: a click on a <link=ID> region opens the
// address that the id maps to in the system browser. Ids missing from the map, and plain text, do
// nothing.
#pragma once

#include <map>
#include <string>

#include "engine/core/object.h"

namespace dravik {

class UrlOpener;
namespace ui {
class Text;
}

class CustomLinkHandler final : public Component {
 public:
  // The system browser that every handler opens links with; none until the game plugs it.
  static void PlugUrlOpener(UrlOpener* opener);
  // Hands an address to that browser; false (and a warning) when none is plugged or it refuses.
  static bool OpenInSystemBrowser(const std::string& url);

  // Takes the label of its own object unless one is set, and the map from link id to address.
  void Initialize(std::map<std::string, std::string> links);
  void SetTarget(Ref<ui::Text> text) { targetText = text; }
  // What a click on the link with this id does; true when an address was handed on.
  bool OpenLink(const std::string& linkId);

 private:
  Ref<ui::Text> targetText;
  std::map<std::string, std::string> linkLibrary;
  uint64_t listener = 0;
};

}  // namespace dravik
