/*
 * Builds the login, logout and error layouts side by side in one card and keeps the references
 * that the page uses to switch and fill them. SetLayout_Login and SetLayout_Logout choose between
 * the first two, so of the three only the error layout is switched off here.
 */
#include "engine/ui/theme.h"
#include "frontend/pages/idrun/idrun_page.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {

void IdrunPage::Build(ui::Node content) {
  bgImage = content.Add<ui::BlurredImage>("Background").Fill();
  bgImage->SetColor(Color::Rgb(0xb8c2d0));  // the frosted tint of the menus' blurred backdrop
  bgImage->SetEnabled(false);
  auto card = theme::Dialog(content, "Idrun_HEADER_NOT_SIGNED_IN");
  windowHeader = popup_layout::Localized(card.Obj()->Find("Title/Heading"));

  auto login = card.Column("LayoutLogin", {.gap = theme::GAP});
  popup_layout::Localized(theme::Body(login, "Explanation", "Idrun_LOGIN_INFO"));
  theme::PrimaryButton(login, "IdrunLogin", "Idrun_SIGN_IN", Bind(&IdrunPage::OnClick_LoginVelmora));
  buttonApple = theme::QuietButton(login, "IdrunApple", "Idrun_SIGN_IN_APPLE", Bind(&IdrunPage::OnClick_LoginApple))
                    ->OwnerRef();
  layoutLogin = login.Obj();

  auto logout = card.Column("LayoutLogout", {.gap = theme::GAP});
  // Starts with an empty key, because SetLayout_Logout formats the player's name into it.
  idrunUserName = popup_layout::Localized(theme::Body(logout, "UserName", ""));
  theme::QuietButton(logout, "IdrunLogout", "Idrun_SIGN_OUT", Bind(&IdrunPage::OnClick_Logout));
  layoutLogout = logout.Obj();

  auto error = card.Column("LayoutError", {.gap = theme::GAP});
  // The error's header and explanation get their keys in ErrorLayout::Show, at the moment
  // something fails.
  layoutError.header = popup_layout::Localized(theme::Heading(error, "Header", ""));
  layoutError.explanation = popup_layout::Localized(theme::Body(error, "Explanation", ""));
  theme::QuietButton(error, "IdrunDismissError", "GENERAL_OK", Bind(&IdrunPage::OnClick_DismissError));
  layoutError.root = error.Obj();
  layoutError.root->SetActive(false);

  // Sits on the card itself, outside the three layouts, so it stays in view whichever of them is
  // active.
  textIdrunInfo = card.Literal("Info", "", theme::CaptionStyle());
  debug_TextLog = card.Literal("DebugLog", "", theme::CaptionStyle());

  auto buttons = popup_layout::ButtonRow(card);
  // Close and Skip do the same thing; Initialize shows one of them, depending on whether the
  // source is FTUE.
  closeButton = theme::QuietButton(buttons, "Close", "GENERAL_CLOSE", Bind(&IdrunPage::OnClick_Close))->OwnerRef();
  ftueSkipButton = theme::QuietButton(buttons, "Skip", "GENERAL_SKIP", Bind(&IdrunPage::OnClick_Close))->OwnerRef();
}

}  // namespace dravik
