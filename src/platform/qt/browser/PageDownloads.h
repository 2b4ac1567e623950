#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/NoteBurst.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace lanpo::qt::browser {

// Saves what the pages of a profile download: into the user's download folder (the
// temporary folder when there is none), under the server's name made safe and never over
// an existing file, through a part file renamed once complete. A page's download is saved
// only when its page admits it (EmbeddedPage: on the user's press, or one without per load).
// The user is told what became of it, in `texts` (which outlive the profile), at most once
// per quiet time (NoteBurst): what ends meanwhile is told in one note.
class PageDownloads : public QObject {
public:
    using TellUser = std::function<void(const QString& title, const QString& text)>;

    PageDownloads(QWebEngineProfile* profile, const PageDownloadTexts& texts, TellUser tellUser);

private:
    void start(QWebEngineDownloadRequest* download);
    void finish(QWebEngineDownloadRequest* download);
    void tell(const QString& title, const QString& text);
    void tellHeld();

    // Where a download goes: its folder and its name there (before the part file's suffix).
    struct Target {
        QString folder;
        QString name;
    };

    const PageDownloadTexts& m_texts;
    QHash<quint32, Target> m_targets;  // by the engine's download id
    TellUser m_tellUser;
    QElapsedTimer m_clock;
    NoteBurst m_burst;
    QTimer m_heldNotes;
    QString m_lastFolder;
};

}  // namespace lanpo::qt::browser
