#pragma once

#include <QPointer>
#include <QWebEnginePage>

class QWidget;

namespace lanpo::qt {

// The page of the client's browsers, behaving as a desktop program's page: windows it asks
// for open in the desktop's browser, requests for rights it cannot use are refused at once,
// its dialogs carry the program's name, modal to the window holding the view, and a load
// that fails shows the client's own page and is tried again.
class PlayerPage : public QWebEnginePage {
public:
    PlayerPage(QWebEngineProfile* profile, QWidget* view);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;

private:
    QWidget* dialogOwner() const;

    QPointer<QWidget> m_view;
};

}  // namespace lanpo::qt
