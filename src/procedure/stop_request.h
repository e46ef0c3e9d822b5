// A request to stop the run, made from outside the procedure (keldprepc's
// console control handler, on a thread of the system's). The procedure looks
// at it only between its stages, where each stage has left the instance open,
// so that no server is left in the middle of a step.
#pragma once

// Safe from any thread.
void RequestStop();
bool StopRequested();
// For a program that runs the procedure again (and for tests).
void ClearStopRequest();

// Between two stages: when a stop was requested, journals why the run ends
// here (an error entry) and answers true.
bool StopHereOnRequest();
