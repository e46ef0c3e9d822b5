// The file-open dialog.
#pragma once

#include "platform/controls.h"

namespace platform {

// Shows the dialog with its file name and options. True when the operator
// confirmed; the chosen name is then the dialog's FileName.
bool ExecuteOpenDialog(TOpenDialog& dialog);

}  // namespace platform
