/*
 * Builds the page's widgets and stores the ones the controller needs in its scene-part members.
 * The info text and the bottom buttons sit directly in the card, while the test fields and their
 * buttons sit under one Android column. Start switches that column on or off as a whole, and the
 * click handlers read the stored fields.
 */
#include "devtools/age/age_gate_controller.h"
#include "engine/ui/theme.h"
#include "frontend/popups/popup_layout.h"

namespace dravik::devtools {

void AgeGateController::Build(ui::Node content) {
  auto card = theme::Dialog(content, "DEV_AGE_GATE_TITLE");
  infoText = card.Literal("Info", "", theme::BodyStyle()).Size(-1, 260);
  auto android = card.Column("AndroidRoot", {.gap = theme::GAP});
  androidRootGameObject = android.Obj();
  // Two fields to a row, within the card's padding.
  auto fields = android.Grid("Fields", {.cell = {432, theme::BUTTON_HEIGHT}, .gap = {theme::GAP, theme::GAP}, .columns = 2});
  // Five fields in two columns fill three rows, with the date alone in the last.
  errorCodeInput = theme::TextField(fields, "ErrorCode", "DEV_AGE_ERROR_CODE");
  statusCodeInput = theme::TextField(fields, "StatusCode", "DEV_AGE_STATUS");
  ageLowerInput = theme::TextField(fields, "AgeLower", "DEV_AGE_LOWER");
  ageUpperInput = theme::TextField(fields, "AgeUpper", "DEV_AGE_UPPER");
  dateInput = theme::TextField(fields, "Date", "DEV_AGE_DATE");
  // This row's parent is the Android column, so it is hidden together with the fields; the row
  // below belongs to the card and stays.
  auto hooks = popup_layout::ButtonRow(android);
  theme::QuietButton(hooks, "SetException", "DEV_AGE_SET_EXCEPTION", Bind(&AgeGateController::OnClick_SetException)).Flex(1);
  theme::QuietButton(hooks, "SetResult", "DEV_AGE_SET_RESULT", Bind(&AgeGateController::OnClick_SetResult)).Flex(1);
  auto buttons = popup_layout::ButtonRow(card);
  theme::QuietButton(buttons, "Close", "GENERAL_CLOSE", Bind(&AgeGateController::PopSelf)).Flex(1);
  theme::PrimaryButton(buttons, "GetAge", "DEV_AGE_GET", Bind(&AgeGateController::OnClick_GetAge)).Flex(1);
}

}  // namespace dravik::devtools
