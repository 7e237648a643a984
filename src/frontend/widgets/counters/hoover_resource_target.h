// A landing spot of flying reward icons, one per resource type: the first spot enabled for a type
// keeps it; a spot registered for "Undefined" catches the types without their own.
#pragma once

#include <map>
#include <string>

#include "data/enums/resource_type.h"
#include "engine/ui/rect.h"

namespace dravik {

class HooverResourceTarget : public Component {
 public:
  std::string resourceType;  // a resource type's wire name; unknown or empty is Undefined
  bool scaleToZero = false;  // arriving icons shrink to nothing

  ResourceType Type() const;
  Ref<ui::Rect> RectTransform() const { return Owner().Get<ui::Rect>(); }
  bool ScaleToZero() const { return scaleToZero; }

  // The spot of the type, else the one of Undefined, else none.
  static Ref<HooverResourceTarget> GetResourceTarget(ResourceType type);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::map<ResourceType, Ref<HooverResourceTarget>>& Targets();
};

}  // namespace dravik
