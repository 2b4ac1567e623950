#include "platform/qt/browser/PagePermissions.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QtGlobal>

// Qt WebEngine 6.8 asks for every permission through one request object; 6.4 asked through a
// signal per kind of request, which 6.8 keeps only as deprecated. This is the one place that
// chooses.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#else
#include <QWebEngineQuotaRequest>
#endif

namespace lanpo::qt::browser {

namespace {

void refuseEveryPermissionRequest(QWebEnginePage* page) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Storage quota requests are no permission any more: the engine no longer asks for them.
    QObject::connect(page, &QWebEnginePage::permissionRequested,
                     [](QWebEnginePermission permission) { permission.deny(); });
#else
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         page->setFeaturePermission(origin, feature,
                                                    QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(page, &QWebEnginePage::quotaRequested,
                     [](QWebEngineQuotaRequest request) { request.reject(); });
#endif
}

}  // namespace

void refusePermissions(QWebEnginePage* page) {
    // The engine answers reading the clipboard (and MIDI's system-exclusive messages) by
    // these settings and its own refusal, without asking the program.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    refuseEveryPermissionRequest(page);
    QObject::connect(page, &QWebEnginePage::fullScreenRequested,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

}  // namespace lanpo::qt::browser
