#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWebEnginePage>

#include "ui/BrowserTexts.h"

class QWidget;

namespace lanpo::qt::browser {

// The page of the client's browsers (the main window's player, the updater's news), behaving
// as a desktop program's page: windows it asks
// for open in the desktop's browser, requests for rights it cannot use are refused at once,
// its dialogs carry the program's name, modal to the window holding the view, and a load
// that fails shows the client's own page and is tried again.
class EmbeddedPage : public QWebEnginePage {
public:
    // `texts` outlive the page.
    EmbeddedPage(QWebEngineProfile* profile, const ui::BrowserTexts& texts, QWidget* view);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;

private:
    QWidget* dialogOwner() const;
    QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) const;

    const ui::BrowserTexts& m_texts;
    QPointer<QWidget> m_view;
};

}  // namespace lanpo::qt::browser
