#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/BrowserTexts.h"
#include "platform/qt/Pace.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace lanpo::qt::browser {

// Saves what the pages of a profile download: into the user's download folder (the
// temporary folder when there is none), under the server's name made safe and never over
// an existing file, through a part file renamed once complete (FinishedDownloadMove). A
// download is saved only when its page admits it (EmbeddedPage: on the user's press, or one
// without per load); one of a page the program does not know is refused (DownloadAdmission).
// The user is told what became of it, in `texts` (which outlive the profile): the first note
// at once, then at most one per quiet time, where what ended meanwhile is told in one note.
class PageDownloads : public QObject {
public:
    using TellUser = std::function<void(const QString& title, const QString& text)>;

    PageDownloads(QWebEngineProfile* profile, const PageDownloadTexts& texts, TellUser tellUser);

    static constexpr qint64 kQuietMs = 3000;

private:
    void start(QWebEngineDownloadRequest* download);
    void finish(QWebEngineDownloadRequest* download);
    void tell(const QString& title, const QString& text);
    void tellWaiting();

    // Where a download goes: its folder and its name there (before the part file's suffix).
    struct Target {
        QString folder;
        QString name;
    };

    const PageDownloadTexts& m_texts;
    QHash<quint32, Target> m_targets;  // by the engine's download id
    TellUser m_tellUser;
    // The notes not yet shown: how many, and the latest.
    int m_waiting = 0;
    QString m_waitingTitle;
    QString m_waitingText;
    QString m_lastFolder;
    PaceTimer m_notes{kQuietMs, [this] { tellWaiting(); }};
    bool m_toldUnknownPage = false;
};

}  // namespace lanpo::qt::browser
