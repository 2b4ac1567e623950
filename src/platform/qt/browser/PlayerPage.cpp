#include "platform/qt/browser/PlayerPage.h"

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

#include "platform/qt/browser/FailedLoadRetry.h"
#include "platform/qt/browser/NewWindowPage.h"

namespace lanpo::qt {

namespace {

const QString kDialogTitle = QStringLiteral("澜珀音乐盒2012");
const QString kOk = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");

// A message box in the program's language; Return answers its default, Escape cancels.
QMessageBox::StandardButton showMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kDialogTitle, text, buttons, owner);
    // The page's text is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(kOk);
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(kCancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The engine asks whether to leave a page with a beforeunload handler as a confirmation of
// its own English text.
bool isLeaveQuestion(const QString& message) {
    return message == QCoreApplication::translate("QWebEnginePage",
                                                  "Are you sure you want to leave this page? "
                                                  "Changes that you made may not be saved.");
}

}  // namespace

PlayerPage::PlayerPage(QWebEngineProfile* profile, QWidget* view)
    : QWebEnginePage(profile, view), m_view(view) {
    // A failed load shows the client's own page in its own language, not the engine's.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    new FailedLoadRetry(this);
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

QWebEnginePage* PlayerPage::createWindow(WebWindowType /*type*/) {
    return new NewWindowPage(profile(), this);
}

QWidget* PlayerPage::dialogOwner() const { return m_view ? m_view->window() : nullptr; }

void PlayerPage::javaScriptAlert(const QUrl& /*securityOrigin*/, const QString& message) {
    showMessage(dialogOwner(), QMessageBox::Information, message, QMessageBox::Ok);
}

bool PlayerPage::javaScriptConfirm(const QUrl& /*securityOrigin*/, const QString& message) {
    const QString text = isLeaveQuestion(message)
                             ? QStringLiteral("要离开此页吗？所做的更改可能不会保存。")
                             : message;
    return showMessage(dialogOwner(), QMessageBox::Question, text,
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool PlayerPage::javaScriptPrompt(const QUrl& /*securityOrigin*/, const QString& message,
                                  const QString& defaultValue, QString* result) {
    QInputDialog dialog(dialogOwner());
    dialog.setWindowTitle(kDialogTitle);
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted && result != nullptr) *result = dialog.textValue();
    return accepted;
}

}  // namespace lanpo::qt
