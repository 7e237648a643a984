#include "garage/mentors/mentors_tab_view.h"

namespace dravik {

Ref<MentorsTabView> MentorsTabView::Create(ui::Node body) { return body.With<MentorsTabView>(); }

void MentorsTabView::OnShow() {}
void MentorsTabView::OnClose() {}

}  // namespace dravik
