// Scene objects found by a tag of their own ("MainCamera", "RaceHud"): the first object registered
// under a tag keeps it until it is destroyed.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace dravik {

class SearchableSceneObject : public Component {
 public:
  explicit SearchableSceneObject(std::string tag) : tag(std::move(tag)) {}
  // The object registered under the tag, or none.
  static Ref<Object> Find(const std::string& tag);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::string tag;
  bool registered = false;
};

}  // namespace dravik
