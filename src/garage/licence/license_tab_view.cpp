#include "garage/licence/license_tab_view.h"

namespace dravik {

Ref<LicenseTabView> LicenseTabView::Create(ui::Node body) { return body.With<LicenseTabView>(); }

void LicenseTabView::Initialize(const DataLicense& /*license*/) {}
void LicenseTabView::RefreshState(const DataLicenseState& /*state*/) {}
void LicenseTabView::OnShow() {}

}  // namespace dravik
