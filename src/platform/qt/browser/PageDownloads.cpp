#include "platform/qt/browser/PageDownloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>
#include <utility>

#include "platform/qt/Conversions.h"
#include "platform/qt/Diagnostics.h"
#include "platform/qt/browser/DownloadAdmission.h"
#include "platform/qt/browser/FinishedDownloadMove.h"
#include "platform/qt/browser/SafeFileName.h"
#include "platform/qt/os/UserFolders.h"

namespace lanpo::qt::browser {

namespace {

const QString kPartSuffix = QStringLiteral(".part");

// The updater's rule: the download folder when it exists, else the temporary folder.
QString downloadFolder() {
    const QString folder = os::existingUserFolder(SpecialFolder::Downloads);
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                            : folder;
}

// A name free in `folder`, for the file and for its part file alike.
QString freeName(const QDir& folder, const QString& name) {
    return unclaimedFileName(name, [&folder](const QString& candidate) {
        return QFileInfo::exists(folder.filePath(candidate)) ||
               QFileInfo::exists(folder.filePath(candidate + kPartSuffix));
    });
}

}  // namespace

PageDownloads::PageDownloads(QWebEngineProfile* profile, const PageDownloadTexts& texts,
                             TellUser tellUser)
    : QObject(profile), m_texts(texts), m_tellUser(std::move(tellUser)) {
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) { start(download); });
}

void PageDownloads::start(QWebEngineDownloadRequest* download) {
    // The engine asks again for a download it resumes after a break: it keeps the place it was
    // given, and needs no second admission.
    auto known = m_targets.constFind(download->id());
    if (known == m_targets.constEnd()) {
        const DownloadAdmission admission = admissionOf(download->page());
        if (admission == DownloadAdmission::UnknownPage) {
            printNoteOnce(m_toldUnknownPage, refusedDownloadNote());
        }
        if (admission != DownloadAdmission::Admitted) {
            download->cancel();
            return;
        }
        const QString folder = downloadFolder();
        const QString name = freeName(
            QDir(folder),
            safeFileName(download->suggestedFileName(), toQString(m_texts.defaultFileName)));
        known = m_targets.insert(download->id(), {folder, name});
    }
    const Target target = *known;
    download->setDownloadDirectory(target.folder);
    download->setDownloadFileName(target.name + kPartSuffix);
    // An interrupted download is not finished for the engine (it could be resumed), but the
    // page offers no way to resume it: it ends here like a cancelled one.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, download](QWebEngineDownloadRequest::DownloadState state) {
                if (state == QWebEngineDownloadRequest::DownloadCompleted ||
                    state == QWebEngineDownloadRequest::DownloadCancelled ||
                    state == QWebEngineDownloadRequest::DownloadInterrupted) {
                    finish(download);
                }
            });
    download->accept();
}

void PageDownloads::finish(QWebEngineDownloadRequest* download) {
    disconnect(download, nullptr, this, nullptr);
    // Told once, whichever of the engine's requests for it ends first.
    if (!m_targets.contains(download->id())) return;
    const auto [folder, name] = m_targets.take(download->id());
    m_lastFolder = folder;
    const QDir dir(folder);
    const QString part = dir.filePath(name + kPartSuffix);
    if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        // Another file may have taken the name meanwhile, even in the instant before the
        // rename: it stays, this one moves aside.
        const QString saved = moveToFreeName(part, dir, name);
        if (!saved.isEmpty()) {
            tell(toQString(m_texts.savedTitle).arg(saved),
                 toQString(m_texts.savedText).arg(QDir::toNativeSeparators(folder)));
            return;
        }
    }
    if (download->state() == QWebEngineDownloadRequest::DownloadInterrupted) download->cancel();
    QFile::remove(part);
    tell(toQString(m_texts.failedTitle).arg(name), toQString(m_texts.failedText));
}

void PageDownloads::tell(const QString& title, const QString& text) {
    if (!m_tellUser) return;
    ++m_waiting;
    m_waitingTitle = title;
    m_waitingText = text;
    m_notes.changed();
}

// One note waiting is shown as it is; more, which ended within one quiet time, in one.
void PageDownloads::tellWaiting() {
    const int waiting = std::exchange(m_waiting, 0);
    if (waiting == 1) {
        m_tellUser(m_waitingTitle, m_waitingText);
    } else if (waiting > 1) {
        m_tellUser(toQString(m_texts.heldTitle).arg(waiting),
                   toQString(m_texts.heldText).arg(QDir::toNativeSeparators(m_lastFolder)));
    }
}

}  // namespace lanpo::qt::browser
