// The application object: the main window's message loop and its end.
#pragma once

#include <string>

class TMF;

namespace platform {

// Shows the main window and serves its messages until the program ends.
// An exception escaping an event handler is shown with ShowException and the
// loop goes on.
void RunApplication(TMF& form);

// Closes the main window, which ends the program.
void CloseMainWindow();

// Asks the message loop to end once control returns to it.
void TerminateApplication();

// Paints the main window now, while a handler is still running, so that the
// lines it has just added show before it goes on.
void RepaintMainWindow();

// The standard box for an exception: the message (with a closing full stop),
// the application's title as caption and the stop icon.
void ShowException(const std::string& message);

}  // namespace platform
