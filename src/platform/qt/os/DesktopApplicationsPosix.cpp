#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/qt/os/DesktopApplications.h"

namespace lanpo::qt::os {

// Whether the free desktop's own query (xdg-utils, which its opener follows) names a default
// application for the file's type or one of that type's aliases. There the opener is a
// program of its own that Qt only starts: it reports success even when nothing can open the
// file. None where there is no such query (Windows, macOS, a sandbox): the system's opener
// then tells itself.
std::optional<bool> desktopHasApplicationFor(const QString& path) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList names{type.name()};
    names += type.aliases();
    for (const QString& name : names) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"), name});
        // The query reads a few small files; one that hangs gives no answer.
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
            continue;
        }
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
            !process.readAllStandardOutput().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace lanpo::qt::os
