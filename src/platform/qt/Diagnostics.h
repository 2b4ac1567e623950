#pragma once
// Notes for the user's terminal: what the program does without (a folder it cannot use, a
// service it cannot reach) while it goes on running.

class QString;

namespace lanpo::qt {

// Writes `text` as one line on stderr, after the program's name ("lanpo-musicbox: …"), so
// that every note of the program can be told from the libraries' own.
void printNote(const QString& text);
// Writes `text` as printNote does unless `told` says it was written already, and sets it: a
// refusal is said once, however often a page insists.
void printNoteOnce(bool& told, const QString& text);

}  // namespace lanpo::qt
