#pragma once

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/PageDownloads.h"

class QWebEngineProfile;

namespace lanpo::qt::browser {

// The one profile of the client's browsers (main window and updater): logins, cookies and
// site storage kept on disk between runs, a bounded disk cache, and the pages' downloads
// saved. The platform holds it for the whole run, longer than every window and page, and
// lets it go before the application object.
class BrowserProfile {
public:
    using TellUser = PageDownloads::TellUser;

    // `tellUser` says what became of a page's download, in the texts given.
    BrowserProfile(const PageDownloadTexts& texts, TellUser tellUser);
    ~BrowserProfile();
    BrowserProfile(const BrowserProfile&) = delete;
    BrowserProfile& operator=(const BrowserProfile&) = delete;

    // The profile, made at its first use.
    QWebEngineProfile* get();

private:
    const PageDownloadTexts& m_texts;
    TellUser m_tellUser;
    QWebEngineProfile* m_profile = nullptr;
};

}  // namespace lanpo::qt::browser
