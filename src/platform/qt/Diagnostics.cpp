#include "platform/qt/Diagnostics.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

namespace lanpo::qt {

void printNote(const QString& text) {
    // The executable's name, as Qt takes it from the command line.
    const QString program = QCoreApplication::applicationName();
    const QString line = program.isEmpty() ? text : program + QStringLiteral(": ") + text;
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

void printNoteOnce(bool& told, const QString& text) {
    if (told) return;
    told = true;
    printNote(text);
}

}  // namespace lanpo::qt
