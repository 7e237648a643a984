// Views that show one of several layouts of a panel: LayoutView by index (and finds components on
// its layouts), LayoutViewOld by a state type, showing every layout of that type.
#pragma once

#include <map>
#include <typeindex>
#include <vector>

#include "engine/ui/canvas.h"

namespace dravik {

class LayoutView : public Component {
 public:
  std::vector<Ref<ui::CanvasGroup>> layouts;
  bool useSetActive = false;  // switch the layouts' objects on and off instead of their groups

  int ActiveIndex() const { return activeIndex; }
  // Shows the layout at the index and hides the others; a negative index hides all.
  void SetActiveIndex(int index);
  int Count() const { return static_cast<int>(layouts.size()); }
  Ref<ui::CanvasGroup> ActiveLayout() const;
  bool IsLayoutActive(int index) const { return index == activeIndex; }

  // The T on the layout at the index (kept once found); none outside the list or when absent.
  template <class T>
  Ref<T> GetLayout(int index) {
    if (index < 0 || index >= Count() || !layouts[static_cast<size_t>(index)]) return {};
    auto& slots = layoutComponents[std::type_index(typeid(T))];
    slots.resize(layouts.size());
    auto& slot = slots[static_cast<size_t>(index)];
    if (auto found = slot.As<T>()) return found;
    auto found = layouts[static_cast<size_t>(index)]->Owner().template Get<T>();
    slot = found;
    return found;
  }
  template <class T>
  Ref<T> GetActiveLayout() {
    return GetLayout<T>(activeIndex);
  }
  template <class T>
  std::vector<Ref<T>> GetLayouts() {
    std::vector<Ref<T>> out;
    out.reserve(layouts.size());
    for (int i = 0; i < Count(); ++i) out.push_back(GetLayout<T>(i));
    return out;
  }

 private:
  std::map<std::type_index, std::vector<Ref<Component>>> layoutComponents;
  int activeIndex = 0;
};

// The states a panel can be laid out for.
enum class LayoutType { Empty = 0, Loading = 1, Error = 2, Ready = 3, NotStarted = 4, Locked = 5, Unlocked = 6,
                        Free = 7, Paid = 8, Limited = 9 };

class LayoutViewOld : public Component {
 public:
  struct Layout {
    LayoutType type = LayoutType::Empty;
    Ref<ui::CanvasGroup> layout;
  };
  std::vector<Layout> layouts;

  LayoutType ActiveLayout() const { return activeLayout; }
  // Shows every layout of the type and hides the rest.
  void SetActiveLayout(LayoutType type);
  bool IsLayoutActive(LayoutType type) const { return type == activeLayout; }
  bool IsLayoutAvailable(LayoutType type) const;

 private:
  LayoutType activeLayout = LayoutType::Empty;
};

}  // namespace dravik
