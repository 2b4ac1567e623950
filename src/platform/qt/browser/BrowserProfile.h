#pragma once

class QWebEngineProfile;

namespace lanpo::qt {

// The one profile of the client's browsers (main window and updater): logins, cookies and
// site storage kept on disk between runs, a bounded disk cache. main() holds one for the
// whole run, declared after the application object and before the platform, so that every
// page is gone before the profile, and the profile before the application.
class BrowserProfile {
public:
    BrowserProfile();
    ~BrowserProfile();
    BrowserProfile(const BrowserProfile&) = delete;
    BrowserProfile& operator=(const BrowserProfile&) = delete;

    // The profile, made at its first use (making it starts the browser engine, which the
    // splash must not wait for); null while no BrowserProfile lives: the engine's default.
    static QWebEngineProfile* shared();

private:
    QWebEngineProfile* m_profile = nullptr;
};

}  // namespace lanpo::qt
