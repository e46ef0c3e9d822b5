// Modal boxes owned by the application window. Each returns when the operator
// has pressed OK.
#pragma once

#include <string>

namespace platform {

// Caption "ERROR!", the error icon and an OK button.
void ShowErrorBox(const std::string& text);

// The plain information message, captioned with the application's title.
void ShowMessage(const std::string& text);

// A question with OK and Cancel buttons and the question icon. True unless
// the operator pressed Cancel.
bool AskOkCancel(const std::string& text, const std::string& caption);

}  // namespace platform
