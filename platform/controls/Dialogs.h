// Dialogs.h - message dialogs: a modal box sized to its text, with an icon by
// its type and buttons named after their kind, over the active form.
#pragma once

#include "Controls.h"

#include <string>

class TForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
KV_ENUM_TYPEINFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation",
                 "mtCustom");
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
KV_ENUM_TYPEINFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore",
                 "mbAll", "mbHelp");
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Builds the dialog without showing it (the caller owns it).
TForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// Shows the dialog modally and returns the result of the button pressed (mrYes, mrNo, ...).
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               LongInt HelpCtx);
void ShowMessage(const std::string& Msg);
// The box of the application's default error report: the message, a stop icon,
// OK. The unit installs it as the application's error box as it loads.
void ShowErrorBox(const std::string& Title, const std::string& Message);
