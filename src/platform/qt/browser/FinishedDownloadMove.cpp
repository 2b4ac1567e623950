#include "platform/qt/browser/FinishedDownloadMove.h"

#include <QSet>

#include "platform/qt/browser/SafeFileName.h"

namespace lanpo::qt::browser {

namespace {

// Each try meets a file made in the instant since the last: far more than any folder sees,
// but not endless when something keeps making the next name.
constexpr int kMaxTries = 100;

}  // namespace

QString moveToFreeName(const QString& part, const QDir& folder, const QString& name,
                       const RenameWithoutReplacing& rename) {
    QSet<QString> taken;
    for (int tries = 0; tries < kMaxTries; ++tries) {
        const QString candidate = unclaimedFileName(
            name, [&](const QString& next) { return taken.contains(next) || folder.exists(next); });
        switch (rename(part, folder.filePath(candidate))) {
            case os::RenameOutcome::Renamed:
                return candidate;
            case os::RenameOutcome::NameTaken:
                taken.insert(candidate);
                break;
            case os::RenameOutcome::Failed:
                return {};
        }
    }
    return {};
}

}  // namespace lanpo::qt::browser
