// Texts that share one automatically chosen font size: each target is fitted on its own between its
// auto-size limits, and all then show the smallest of those sizes, so a row of buttons reads evenly.
// The group fits again after a target is added, a target's text changes or a text table loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace dravik {

class TextAutosizeGroup : public Component {
 public:
  // Sizes tried for a target, in canvas units, unless it is given its own.
  static constexpr float DEFAULT_MIN_SIZE = 10;
  static constexpr float DEFAULT_MAX_SIZE = 72;

  // Adds a text; its current auto-size limits are kept when auto-sizing is on, else the defaults.
  void AddTarget(Ref<ui::Text> text);
  void ClearTargets();
  // Fits every target now; LateUpdate does this by itself after a change.
  void Refresh();
  // The size the targets share after the last fit (0 before one).
  float CommonSize() const { return commonSize; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Target {
    Ref<ui::Text> text;
    float minSize;
    float maxSize;
    std::string fittedText;
  };
  std::vector<Target> targets;
  float commonSize = 0;
  bool dirty = false;
  uint64_t listener = 0;
};

}  // namespace dravik
