#pragma once

namespace lanpo::shell {

// The entry routine: sets up the globals, loads MainWindow (whose created event runs the
// show sequence), runs the event loop and ends the program. Returns the exit code.
int runProgram();

// The confirmed exit, what the exit confirmation's OK runs: the chime, then the program's
// end; a download in progress is abandoned, and the program-end routine releases what the
// program holds. The desktop's media controls' Quit runs it without the question: nobody
// may be at the screen to answer it, and the desktop's own quit was the user's choice.
void exitAsConfirmed();

// The system asks the program to end (logout, `kill`): it ends as the confirmed exit does,
// without the chime; a download in progress is abandoned and its partial file removed.
void endOnRequest();

}  // namespace lanpo::shell
