#include "platform/qt/browser/SafeFileName.h"

#include <algorithm>

namespace lanpo::qt::browser {

namespace {

// Far below every file system's limit, with room for " (n)" and ".part".
constexpr int kMaxLength = 150;

bool refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"|?*").contains(c) ||
           c.category() == QChar::Other_Format;
}

// The extension with its dot ("x.tar.gz" -> ".gz"); none for a name that is all extension.
qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : name.size();
}

}  // namespace

QString safeFileName(const QString& suggested, const QString& fallback) {
    const qsizetype separator =
        std::max(suggested.lastIndexOf(QLatin1Char('/')), suggested.lastIndexOf(QLatin1Char('\\')));
    QString name;
    for (const QChar c : suggested.mid(separator + 1)) {
        if (!refused(c)) name += c;
    }
    // No hidden files, and nothing Windows would quietly change at the end.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    if (name.isEmpty()) return fallback;
    if (name.size() > kMaxLength) {
        const QString extension = name.mid(extensionStart(name)).left(20);
        name = name.left(kMaxLength - extension.size()) + extension;
    }
    return name;
}

QString unclaimedFileName(const QString& name, const std::function<bool(const QString&)>& taken) {
    if (!taken(name)) return name;
    const qsizetype dot = extensionStart(name);
    const QString stem = name.left(dot);
    const QString extension = name.mid(dot);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace lanpo::qt::browser
