// Ctrl+C, Ctrl+Break and the closing of the console, turned from the end of
// the program into a request it takes when it may: the console program lets
// the step that runs finish and then stops in order.
#pragma once

namespace platform {

// From now on each of these events calls onRequest (on a thread of the
// system's, so it must only set a flag and print) instead of ending the
// program. When the console closes, the program is let run, as long as the
// system lets it, until FinishStopRequests is called.
void WatchStopRequests(void (*onRequest)());

// The program has said its last word: a closing console may end it now.
void FinishStopRequests();

}  // namespace platform
