// The service plumbing of the stand-in: the dispatcher, the control handler and
// the status reports the service manager expects.
#pragma once

namespace standin {

// Connects this process to the service manager and runs the one service it
// was started as, under whatever name it was created with, until the manager
// stops it. Returns the process's exit code; fails when the process was not
// started by the service manager.
int RunServiceDispatcher();

}  // namespace standin
