#pragma once
// What the system asks of the toolkit outside any form: processing pending input and message boxes.
// Both go through the active driver (scripted in tests, the terminal in orvex).
#include <string>
#include <vector>

namespace orvex::toolkit {

enum class ModalResult {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    Close = 8,
    All = 9,
    NoToAll = 10,
    YesToAll = 11
};

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum class MsgDlgBtn { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

// Lets the driver deliver pending user input (a press of a button of an open modal form, for example).
void ProcessMessages();

// A modal message box with the given buttons; answers the button pressed as a modal result.
ModalResult MessageDlg(const std::string& text, MsgDlgType type, const std::vector<MsgDlgBtn>& buttons);
// A modal message box with one OK button (ShowMessage of the toolkit).
void ShowMessage(const std::string& text);

// Short name of a modal result ("Ok", "Cancel", ...), as transcripts print it.
const char* modalResultName(ModalResult result);

} // namespace orvex::toolkit
