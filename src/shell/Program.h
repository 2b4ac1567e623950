#pragma once

namespace lanpo::shell {

// The entry routine: sets up the globals, loads MainWindow (whose created event runs the
// show sequence), runs the event loop and ends the program. Returns the exit code.
int runProgram();

// The system asks the program to end (logout, `kill`): it ends as the confirmed exit does,
// without the chime; a download in progress is abandoned and its partial file removed.
void endOnRequest();

}  // namespace lanpo::shell
