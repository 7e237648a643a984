// A drop-down choice: a button showing the chosen option; a tap opens the list of options above the
// page (on a canvas of its own, over everything else), and a tap outside it closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace dravik::ui {

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  std::vector<std::string> options;  // shown as given
  Ref<Text> caption;                 // shows the chosen option
  float itemHeight = 132;
  int listSortingOrder = 30000;
  // Builds one row of the open list under `list`; the dropdown makes it a button. The default is a
  // plain panel with a text.
  std::function<Ref<Object>(Ref<Object> list, int index, const std::string& option, bool chosen)> itemBuilder;
  Event<int> onValueChanged;

  int Value() const { return value; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  bool IsOpen() const { return static_cast<bool>(list); }
  void Open();
  void Close();

  void Start() override;
  void OnDisable() override;
  void OnPointerClick(PointerEvent& e) override;

 private:
  void Set(int v, bool notify);
  void ShowCaption();
  int value = 0;
  Ref<Object> list;
};

}  // namespace dravik::ui
