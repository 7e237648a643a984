// A red dot on a menu button, tab or list row: it stands for one or more marker keys and shows the
// ordinary dot, or the bigger "new" badge for a newly opened feature, while the manager holds a marker
// for any of them. Static items register while enabled; dynamic ones once their keys are given.
#pragma once

#include <vector>

#include "engine/ui/node.h"
#include "frontend/widgets/markers/attention_data.h"

namespace dravik {

class AttentionMarkerItem : public Component {
 public:
  std::vector<AttentionDetails> data;
  bool dynamic = false;
  Ref<Object> rootGeneric, rootFeature;

  // The theme's badge at the top-right corner of the parent (inactive parents stay so).
  static Ref<AttentionMarkerItem> Create(ui::Node parent, std::vector<AttentionDetails> keys, bool dynamic = false);

  const std::vector<AttentionDetails>& Data() const { return data; }
  bool Registered() const { return registered; }
  // Only for dynamic items.
  void SetDetails(std::vector<AttentionDetails> details);
  // None hides both badges.
  void Refresh(const AttentionData* marker);
  bool HasCategory(AttentionCategory category) const;
  // Which badge shows now (for tests and the script player).
  bool ShowsGeneric() const;
  bool ShowsFeature() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool initialized = false;
  bool registered = false;
};

}  // namespace dravik
