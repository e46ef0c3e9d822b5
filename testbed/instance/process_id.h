// The processes behind the simulated instance's sessions: a session lives as
// long as the process that opened it (a utility, or a program over the
// stand-in client library); once that process has ended, the session is gone.
#pragma once

namespace standin {

long CurrentProcessId();
// False once the process has ended (or never was).
bool ProcessAlive(long processId);

}  // namespace standin
