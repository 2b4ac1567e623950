#pragma once

#include <QObject>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace lanpo::qt {

// Saves what the pages of a profile download: into the user's download folder (the
// temporary folder when there is none), under the server's name made safe and never over
// an existing file, through a part file renamed once complete. The main window's tray icon
// says what became of it.
class PageDownloads : public QObject {
public:
    explicit PageDownloads(QWebEngineProfile* profile);

private:
    void start(QWebEngineDownloadRequest* download);
    void finish(QWebEngineDownloadRequest* download, const QString& folder, const QString& name);
};

}  // namespace lanpo::qt
