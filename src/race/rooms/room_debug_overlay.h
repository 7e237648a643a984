// The room layer's development overlay: its last lines of news (who joined, loaded, left, took over
// as master) in the top corner over every scene, alternately white and grey. Each line is shown as
// written, so a player's name can never turn into markup.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace dravik {

class RoomDebugOverlay : public Component {
 public:
  // Its own canvas, kept across scene loads.
  static Ref<RoomDebugOverlay> Create(size_t maxLines);

  void Show(const std::vector<std::string>& lines);
  // The labels' texts, for tests.
  std::vector<std::string> Shown() const;

 private:
  std::vector<Ref<ui::Text>> labels;
};

}  // namespace dravik
