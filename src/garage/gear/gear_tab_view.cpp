#include "garage/gear/gear_tab_view.h"

namespace dravik {

Ref<GearTabView> GearTabView::Create(ui::Node body) { return body.With<GearTabView>(); }

void GearTabView::OnShow() {}
void GearTabView::OnClose() {}

}  // namespace dravik
