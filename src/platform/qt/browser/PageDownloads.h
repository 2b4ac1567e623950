#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/BrowserTexts.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace lanpo::qt::browser {

// Saves what the pages of a profile download: into the user's download folder (the
// temporary folder when there is none), under the server's name made safe and never over
// an existing file, through a part file renamed once complete. The user is told what became
// of it, in `texts` (which outlive the profile).
class PageDownloads : public QObject {
public:
    using TellUser = std::function<void(const QString& title, const QString& text)>;

    PageDownloads(QWebEngineProfile* profile, const ui::PageDownloadTexts& texts,
                  TellUser tellUser);

private:
    void start(QWebEngineDownloadRequest* download);
    void finish(QWebEngineDownloadRequest* download, const QString& folder, const QString& name);
    void tell(const QString& title, const QString& text) const;

    const ui::PageDownloadTexts& m_texts;
    TellUser m_tellUser;
};

}  // namespace lanpo::qt::browser
