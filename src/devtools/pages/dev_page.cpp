#include "devtools/pages/dev_page.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/popups/input_page.h"

namespace dravik::devtools {

void DevPage::OnClick_Confirm() {
  if (auto page = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    page->InitYesNo("DEV_CONFIRM_TITLE", {}, "DEV_CONFIRM_TEXT", {}, {}, {});
}

void DevPage::OnClick_Input() {
  if (auto page = PageManager::Require().Push<InputPage>(PageIds::Popup::INPUT_POPUP))
    page->Initialize("DEV_INPUT_TITLE", {}, "DEV_INPUT_TEXT", {}, {}, "GENERAL_OK", "DEV_INPUT_HINT");
}

void DevPage::OnClick_Retry() {
  PageManager::Require().ShowConfirmationPopup("NETWORK_ERROR_TITLE", {"503"}, "DEV_RETRY_TEXT", {}, {},
                                               "GENERAL_RETRY", {}, "GENERAL_CANCEL");
}

}  // namespace dravik::devtools
