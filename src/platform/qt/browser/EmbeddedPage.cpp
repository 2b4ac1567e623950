#include "platform/qt/browser/EmbeddedPage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWidget>

#include "platform/qt/Conversions.h"
#include "platform/qt/browser/FailedLoadRetry.h"
#include "platform/qt/browser/NewWindowPage.h"

namespace lanpo::qt::browser {

namespace {

// The engine asks whether to leave a page with a beforeunload handler as a confirmation of
// its own English text.
bool isLeaveQuestion(const QString& message) {
    return message == QCoreApplication::translate("QWebEnginePage",
                                                  "Are you sure you want to leave this page? "
                                                  "Changes that you made may not be saved.");
}

}  // namespace

EmbeddedPage::EmbeddedPage(QWebEngineProfile* profile, const ui::BrowserTexts& texts, QWidget* view)
    : QWebEnginePage(profile, view), m_texts(texts), m_view(view) {
    // A failed load shows the client's own page in its own language, not the engine's.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    new FailedLoadRetry(this, m_texts);
    // The client has no camera, microphone, location, notification or screen-sharing use: an
    // unanswered request would leave the page waiting for ever.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

QWebEnginePage* EmbeddedPage::createWindow(WebWindowType /*type*/) {
    return new NewWindowPage(profile(), this);
}

QWidget* EmbeddedPage::dialogOwner() const { return m_view ? m_view->window() : nullptr; }

// A message box in the program's language; Return answers its default, Escape cancels.
QMessageBox::StandardButton EmbeddedPage::showMessage(QMessageBox::Icon icon, const QString& text,
                                                      QMessageBox::StandardButtons buttons) const {
    QMessageBox box(icon, toQString(m_texts.title), text, buttons, dialogOwner());
    // The page's text is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(toQString(m_texts.ok));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        cancel->setText(toQString(m_texts.cancel));
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void EmbeddedPage::javaScriptAlert(const QUrl& /*securityOrigin*/, const QString& message) {
    showMessage(QMessageBox::Information, message, QMessageBox::Ok);
}

bool EmbeddedPage::javaScriptConfirm(const QUrl& /*securityOrigin*/, const QString& message) {
    const QString text = isLeaveQuestion(message) ? toQString(m_texts.leaveQuestion) : message;
    return showMessage(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool EmbeddedPage::javaScriptPrompt(const QUrl& /*securityOrigin*/, const QString& message,
                                    const QString& defaultValue, QString* result) {
    QInputDialog dialog(dialogOwner());
    dialog.setWindowTitle(toQString(m_texts.title));
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(toQString(m_texts.ok));
    dialog.setCancelButtonText(toQString(m_texts.cancel));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted && result != nullptr) *result = dialog.textValue();
    return accepted;
}

}  // namespace lanpo::qt::browser
