#pragma once

namespace lanpo {

// The entry routine: sets up the globals, loads MainWindow (whose created event runs the
// show sequence), runs the event loop and ends the program. Returns the exit code.
int runProgram();

}  // namespace lanpo
