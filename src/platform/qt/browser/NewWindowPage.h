#pragma once

#include <QWebEnginePage>

namespace lanpo::qt::browser {

// The page handed to the engine for a window the page asked for: it shows nothing, hands
// its first address to the desktop's browser (web addresses only) and goes away.
class NewWindowPage : public QWebEnginePage {
public:
    NewWindowPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool m_done = false;
};

}  // namespace lanpo::qt::browser
