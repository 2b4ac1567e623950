#pragma once

#include <QString>

namespace lanpo::desktop {

// Where the clients of one user on one display meet: the socket `<folder>/<name>.socket`
// and the lock `<folder>/<name>.lock`.
struct Rendezvous {
    QString folder;
    QString name;
};

// How long the rendezvous waits for the other side.
struct RendezvousTimeouts {
    int lockMs = 5000;     // another start looking at the same moment
    int answerMs = 10000;  // the running client may itself be starting up
    int requestMs = 2000;  // a process connected to the running client, saying nothing
};

// `<runtimeDir>/lanpo-musicbox`; `<tempDir>/lanpo-musicbox-<userId>` when the session names
// no runtime folder (unset or not an absolute path).
QString rendezvousFolder(const QString& runtimeDir, const QString& tempDir, const QString& userId);
// The display the client shows on, as a file name: the Wayland display when there is one,
// else the X display without its screen number.
QString rendezvousName(const QString& waylandDisplay, const QString& x11Display);
// The rendezvous of this process's user and display, read from its environment.
Rendezvous sessionRendezvous();

}  // namespace lanpo::desktop
